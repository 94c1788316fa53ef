// SPDX-License-Identifier: BSD-3-Clause
#include "BaseObservable.h"

#include "BaseObserver.h"

namespace Velmar {
namespace Devices {

BaseObservable::~BaseObservable() = default;

void BaseObservable::setObserver(BaseObserver* observer)
{
    m_observer = observer;
}

void BaseObservable::reportChanged(ChangeArgs args)
{
    // The observer's registerChange runs synchronously, inside the setter that made the change;
    // with no observer the report is dropped.
    if (m_observer)
        m_observer->registerChange(args, this);
}

} // namespace Devices
} // namespace Velmar
