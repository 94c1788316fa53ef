// SPDX-License-Identifier: BSD-3-Clause
#include "DeviceCopy.h"

#include <Devices/ActuatorDeviceProperties.h>
#include <Devices/AmplifierDeviceProperties.h>
#include <Devices/ChangeArgs.h>
#include <Devices/EnergyDeviceProperties.h>
#include <Devices/LoadDeviceProperties.h>
#include <Devices/ScenarioDeviceProperties.h>
#include <Devices/SensorDeviceProperties.h>
#include <Devices/ShutterDeviceProperties.h>
#include <Devices/SoundSourceDeviceProperties.h>
#include <Devices/ThermoregulationDeviceProperties.h>
#include <Devices/WebServerDeviceProperties.h>

namespace Velmar {
namespace Tester {

using namespace Devices;

namespace {

// Copy-constructs @p device as its concrete class T. The caller must pass a device whose
// objectType matches T, because the static_cast does not check.
template <typename T>
std::unique_ptr<BaseDeviceProperties> copyAs(const BaseDeviceProperties& device)
{
    std::unique_ptr<BaseDeviceProperties> copy(new T(static_cast<const T&>(device)));
    // The copy may carry the original's observer, so it is cleared. Edits made to the copy then
    // reach no observer until one is set.
    copy->setObserver(nullptr);
    return copy;
}

template <typename T>
void assignAs(BaseDeviceProperties& target, const BaseDeviceProperties& source)
{
    // The concrete class's assignment operator copies every field, the observer included. Both
    // objects must already be of class T; assign() makes sure of that by comparing objectType
    // first.
    static_cast<T&>(target) = static_cast<const T&>(source);
}

} // namespace

std::unique_ptr<BaseDeviceProperties> DeviceCopy::of(const BaseDeviceProperties& device)
{
    // Picks the concrete class from objectType so that the copy keeps its subclass fields. Any
    // object type not listed here is copied through the base class.
    switch (device.objectType()) {
    case BaseDeviceProperties::ObjectTypeActuator:
        return copyAs<ActuatorDeviceProperties>(device);
    case BaseDeviceProperties::ObjectTypeScenario:
        return copyAs<ScenarioDeviceProperties>(device);
    case BaseDeviceProperties::ObjectTypeSensor:
        return copyAs<SensorDeviceProperties>(device);
    case BaseDeviceProperties::ObjectTypeShutter:
        return copyAs<ShutterDeviceProperties>(device);
    case BaseDeviceProperties::ObjectTypeThermoregulation:
        return copyAs<ThermoregulationDeviceProperties>(device);
    case BaseDeviceProperties::ObjectTypeWebServer:
        return copyAs<WebServerDeviceProperties>(device);
    case BaseDeviceProperties::ObjectTypeSoundSource:
        return copyAs<SoundSourceDeviceProperties>(device);
    case BaseDeviceProperties::ObjectTypeAmplifier:
        return copyAs<AmplifierDeviceProperties>(device);
    case BaseDeviceProperties::ObjectTypeEnergy:
        return copyAs<EnergyDeviceProperties>(device);
    case BaseDeviceProperties::ObjectTypeLoad:
        return copyAs<LoadDeviceProperties>(device);
    default:
        return copyAs<BaseDeviceProperties>(device);
    }
}

bool DeviceCopy::assign(BaseDeviceProperties& target, const BaseDeviceProperties& source)
{
    // A type mismatch returns before anything is written, so the static_casts in assignAs only
    // ever see matching classes.
    if (target.objectType() != source.objectType())
        return false;
    // The target's observer is saved first, because the assignment below overwrites it with the
    // source's.
    BaseObserver* observer = target.observer();
    switch (target.objectType()) {
    case BaseDeviceProperties::ObjectTypeActuator:
        assignAs<ActuatorDeviceProperties>(target, source);
        break;
    case BaseDeviceProperties::ObjectTypeScenario:
        assignAs<ScenarioDeviceProperties>(target, source);
        break;
    case BaseDeviceProperties::ObjectTypeSensor:
        assignAs<SensorDeviceProperties>(target, source);
        break;
    case BaseDeviceProperties::ObjectTypeShutter:
        assignAs<ShutterDeviceProperties>(target, source);
        break;
    case BaseDeviceProperties::ObjectTypeThermoregulation:
        assignAs<ThermoregulationDeviceProperties>(target, source);
        break;
    case BaseDeviceProperties::ObjectTypeWebServer:
        assignAs<WebServerDeviceProperties>(target, source);
        break;
    case BaseDeviceProperties::ObjectTypeSoundSource:
        assignAs<SoundSourceDeviceProperties>(target, source);
        break;
    case BaseDeviceProperties::ObjectTypeAmplifier:
        assignAs<AmplifierDeviceProperties>(target, source);
        break;
    case BaseDeviceProperties::ObjectTypeEnergy:
        assignAs<EnergyDeviceProperties>(target, source);
        break;
    case BaseDeviceProperties::ObjectTypeLoad:
        assignAs<LoadDeviceProperties>(target, source);
        break;
    default:
        assignAs<BaseDeviceProperties>(target, source);
        break;
    }
    // Assignment takes the source's observer along; the target stays the configuration's.
    target.setObserver(observer);
    // A single report is sent after every field has been written and the observer restored. The
    // report goes to the configuration's observer, not to the source's.
    target.reportChanged(ChangeArgs(ChangeTypeProperty));
    return true;
}

} // namespace Tester
} // namespace Velmar
