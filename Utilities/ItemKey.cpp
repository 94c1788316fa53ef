// SPDX-License-Identifier: BSD-3-Clause
#include "ItemKey.h"

namespace Velmar {
namespace Utilities {

const int ItemKey::INVALID_SUB_ID = 0;

ItemKey::ItemKey(int id, int subId) : m_id(id), m_subId(subId) {}

} // namespace Utilities
} // namespace Velmar
