// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "ChangeArgs.h"
#include "DevicesGlobal.h"

namespace Velmar {
namespace Devices {

class BaseObserver;

/**
 * An object that reports its effective changes to one observer, which it does not own.
 * Copies report to the same observer.
 */
class DEVICES_EXPORT BaseObservable
{
public:
    BaseObservable() = default;
    BaseObservable(const BaseObservable& other) = default;
    BaseObservable& operator=(const BaseObservable& other) = default;
    virtual ~BaseObservable();

    /** Replaces the observer; null stops the reports. */
    virtual void setObserver(BaseObserver* observer);
    BaseObserver* observer() const { return m_observer; }

    /** Tells the observer, if there is one, that this object changed. */
    void reportChanged(ChangeArgs args);

private:
    BaseObserver* m_observer = nullptr;
};

} // namespace Devices
} // namespace Velmar
