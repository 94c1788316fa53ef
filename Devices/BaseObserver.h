// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "ChangeArgs.h"
#include "DevicesGlobal.h"

namespace Velmar {
namespace Devices {

class BaseObservable;

/** Receives the change reports of the objects it observes, synchronously. */
class DEVICES_EXPORT BaseObserver
{
public:
    virtual ~BaseObserver();
    /** Called inside the setter that changed @p source. */
    virtual void registerChange(ChangeArgs args, BaseObservable* source) = 0;
};

} // namespace Devices
} // namespace Velmar
