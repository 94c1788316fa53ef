// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <Devices/ActuatorDeviceProperties.h>
#include <Devices/AmplifierDeviceProperties.h>
#include <Devices/Configuration.h>
#include <Devices/EnergyDeviceProperties.h>
#include <Devices/LoadDeviceProperties.h>
#include <Devices/ScenarioDeviceProperties.h>
#include <Devices/SensorDeviceProperties.h>
#include <Devices/ShutterDeviceProperties.h>
#include <Devices/SoundSourceDeviceProperties.h>
#include <Devices/ThermoregulationDeviceProperties.h>
#include <Devices/Validation/ConfigurationValidator.h>
#include <Devices/WebServerDeviceProperties.h>

#include <QStringList>

namespace ValidationFixture {

using namespace Velmar::Devices;
using namespace Velmar::Devices::Validation;
using T = BaseDeviceProperties;

// Point address with pul 0 and no groups; level 3 and interface 1 unless given.
inline DeviceAddress addr(int area, int point, int level = 3, int interface = 1)
{
    return DeviceAddress(area, point, level, interface, 0, {});
}

inline BaseDeviceProperties* light(T::DeviceType type, const DeviceAddress& address,
                                   const QString& name = QStringLiteral("light"))
{
    // Every builder passes -1 as the id and returns a raw new object for the caller to hand to
    // Project::add, which deletes it when the configuration refuses it.
    return new ActuatorDeviceProperties(-1, type, address, name);
}

inline BaseDeviceProperties* sensor(const DeviceAddress& address,
                                    const QString& name = QStringLiteral("sensor"))
{
    return new SensorDeviceProperties(-1, T::TypeLightSensor, address, name);
}

inline BaseDeviceProperties* shutter(const DeviceAddress& address,
                                     const QString& name = QStringLiteral("shutter"))
{
    return new ShutterDeviceProperties(-1, T::TypeUpDown, address, name);
}

inline BaseDeviceProperties* scenario(int number, const DeviceAddress& address,
                                      const QString& name = QStringLiteral("scenario"))
{
    auto* properties = new ScenarioDeviceProperties(-1, T::TypeScenario, address, name);
    properties->setScenarioNumber(number);
    return properties;
}

inline BaseDeviceProperties* scenarioPlus(int level, int area,
                                          const QString& name = QStringLiteral("scenario plus"))
{
    // A scenario plus has only an area: point, level and interface are -1.
    auto* properties
        = new ScenarioDeviceProperties(-1, T::TypeScenarioPlus, addr(area, -1, -1, -1), name);
    properties->setLevel(level);
    return properties;
}

inline BaseDeviceProperties* scheduled(const QList<ScheduledScenarioItem>& items,
                                       const QString& name = QStringLiteral("scheduled"))
{
    auto* properties
        = new ScenarioDeviceProperties(-1, T::TypeScheduledScenario, DeviceAddress::empty(), name);
    // QList::value returns a default-constructed item past the end, so fewer than four items leave
    // the remaining slots default and items after the fourth are dropped.
    properties->setItems(items.value(0), items.value(1), items.value(2), items.value(3));
    return properties;
}

inline BaseDeviceProperties* thermo(T::DeviceType type, const DeviceAddress& address,
                                    const QString& name = QStringLiteral("thermo"))
{
    return new ThermoregulationDeviceProperties(-1, type, address, name);
}

inline BaseDeviceProperties* source(int area, const QString& name = QStringLiteral("radio"))
{
    return new SoundSourceDeviceProperties(-1, T::TypeRadio, addr(area, -1, -1, -1), name);
}

inline BaseDeviceProperties* amplifier(int area, int point,
                                       const QString& name = QStringLiteral("amplifier"))
{
    return new AmplifierDeviceProperties(-1, addr(area, point, -2, 1), name);
}

inline BaseDeviceProperties* meter(T::DeviceType type, int area,
                                   const QString& name = QStringLiteral("meter"))
{
    return new EnergyDeviceProperties(-1, type, EnergyDeviceProperties::MeasurementUnit(0),
                                      addr(area, -1, -1, -1), name);
}

inline BaseDeviceProperties* load(int area, const QString& name = QStringLiteral("load"))
{
    return new LoadDeviceProperties(-1, T::TypeLoadAdvanced, addr(area, -1, -1, -1), false, name);
}

/** A project built in code, and its validation items in a form that compares well. */
class Project
{
public:
    /** With @p pages the default pages are made, so that a saved project keeps its devices. */
    explicit Project(bool pages = false) : m_configuration(pages) {}

    /** Adds a gateway at a fixed address of its own; returns its id. */
    int plant(const QString& name, SoundSystemType sound = Monochannel)
    {
        const QString ip = QStringLiteral("10.0.0.%1").arg(m_configuration.webServers().size() + 1);
        return plant(name, DeviceNetworkAddress(ip, QString(), 20000), sound);
    }

    int plant(const QString& name, const DeviceNetworkAddress& address,
              SoundSystemType sound = Monochannel)
    {
        WebServerDeviceProperties server(-1, address, false, name);
        server.setSoundSystemType(sound);
        // On refusal -1 is returned; otherwise the new gateway's id is read from the last entry of
        // webServers(), which relies on the added gateway being last in that list.
        if (!m_configuration.addDevice(server))
            return -1;
        return m_configuration.webServers().last()->id();
    }

    /** Adds @p properties to @p plant; returns its id, or -1 when the configuration refused it. */
    int add(int plant, BaseDeviceProperties* properties)
    {
        // On refusal the object is deleted here, so the caller must not use the pointer after a
        // -1; on success it is not deleted.
        if (!m_configuration.addDevice(plant, properties)) {
            delete properties;
            return -1;
        }
        return properties->id();
    }

    const Configuration* configuration() const { return &m_configuration; }

    // Runs the validator into a fresh list on each call, so items() and findings() each validate
    // the project again.
    QList<ValidationItem> validate() const
    {
        QList<ValidationItem> items;
        ConfigurationValidator::validate(&m_configuration, items);
        return items;
    }

    /** Each item as "error 15 [3,4] message". */
    QStringList items() const
    {
        QStringList texts;
        for (const ValidationItem& item : validate())
            texts << describe(item);
        return texts;
    }

    /** The items without their messages: "error 15 [3,4]". */
    QStringList findings() const
    {
        QStringList texts;
        // Keeps the first three space-separated fields, turning "error 15 [3,4] message" into
        // "error 15 [3,4]"; this relies on the ids being joined by commas without spaces.
        for (const ValidationItem& item : validate())
            texts << describe(item).section(QLatin1Char(' '), 0, 2);
        return texts;
    }

    static QString describe(const ValidationItem& item)
    {
        QStringList ids;
        for (int id : item.deviceIds())
            ids << QString::number(id);
        // Any item type other than ErrorItem is written as warning.
        return QStringLiteral("%1 %2 [%3] %4")
            .arg(item.itemType() == ErrorItem ? QStringLiteral("error") : QStringLiteral("warning"))
            .arg(item.errorType())
            .arg(ids.join(QLatin1Char(',')))
            .arg(item.itemString());
    }

    // Builds the expected string in the same three-field form findings() produces, so error(15,
    // {3, 4}) yields "error 15 [3,4]" and an empty id list yields "[]".
    static QString finding(const QString& kind, int errorType, const QList<int>& ids)
    {
        QStringList texts;
        for (int id : ids)
            texts << QString::number(id);
        return QStringLiteral("%1 %2 [%3]")
            .arg(kind)
            .arg(errorType)
            .arg(texts.join(QLatin1Char(',')));
    }

private:
    // Held by value; configuration() hands out a pointer into this object, valid only while the
    // Project lives.
    Configuration m_configuration;
};

// Expected finding for an error, for comparison against Project::findings().
inline QString error(int errorType, const QList<int>& ids)
{
    return Project::finding(QStringLiteral("error"), errorType, ids);
}

inline QString warning(int errorType, const QList<int>& ids)
{
    return Project::finding(QStringLiteral("warning"), errorType, ids);
}

} // namespace ValidationFixture
