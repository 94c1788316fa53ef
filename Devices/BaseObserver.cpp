// SPDX-License-Identifier: BSD-3-Clause
#include "BaseObserver.h"

namespace Velmar {
namespace Devices {

BaseObserver::~BaseObserver() = default;

} // namespace Devices
} // namespace Velmar
