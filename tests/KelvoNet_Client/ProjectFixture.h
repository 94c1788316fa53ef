// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <Devices/ActuatorDeviceProperties.h>
#include <Devices/Configuration.h>
#include <Devices/DeviceAddress.h>
#include <Devices/DeviceNetworkAddress.h>
#include <Devices/EnergyDeviceProperties.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/ShutterDeviceProperties.h>
#include <Devices/ThermoregulationDeviceProperties.h>
#include <Devices/WebServerDeviceProperties.h>

#include <QString>

#include <memory>

namespace TestCommon {

using Velmar::Devices::BaseDeviceProperties;
using Velmar::Devices::Configuration;
using Velmar::Devices::DeviceAddress;

/** A project of one gateway at @p host:@p port with @p password, and no devices. */
inline std::unique_ptr<Configuration>
projectWithGateway(const QString& host = QStringLiteral("127.0.0.1"), int port = 20000,
                   const QString& password = QString())
{
    std::unique_ptr<Configuration> project(Configuration::empty());
    project->generateNewId();
    const Velmar::Devices::WebServerDeviceProperties gateway(
        -1, Velmar::Devices::DeviceNetworkAddress(host, password, port), false,
        QStringLiteral("House"));
    project->addDevice(gateway);
    return project;
}

/** The id of the project's first gateway. */
inline int firstGateway(const Configuration& project)
{
    return project.webServers().first()->id();
}

/** Adds a light of @p type at area @p area, point @p point (private riser); returns its id. */
inline int addLight(Configuration& project, const QString& name, int area, int point,
                    BaseDeviceProperties::DeviceType type = BaseDeviceProperties::TypeOnOff)
{
    auto* light = new Velmar::Devices::ActuatorDeviceProperties(
        -1, type, DeviceAddress(area, point, DeviceAddress::LEVEL_PRIVATE_RISER, 1, 0, {}), name);
    project.addDevice(firstGateway(project), light);
    return light->id();
}

/**
 * A plant of @p count devices spread over @p gateways gateways: lights, shutters, zones and
 * meters at addresses that run through their ranges (so a large one has duplicates, as a
 * real one may).
 */
inline std::unique_ptr<Configuration> largeProject(int count, int gateways = 1)
{
    std::unique_ptr<Configuration> project(Configuration::empty());
    project->generateNewId();
    QList<int> servers;
    for (int g = 0; g < gateways; ++g) {
        const Velmar::Devices::WebServerDeviceProperties gateway(
            -1,
            Velmar::Devices::DeviceNetworkAddress(QStringLiteral("10.0.0.%1").arg(g + 1), QString(),
                                                  20000),
            false, QStringLiteral("Gateway %1").arg(g + 1));
        project->addDevice(gateway);
        servers << project->devices().last()->id();
    }
    using Type = BaseDeviceProperties::DeviceType;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("device %1").arg(i);
        const int area = i % 10 + 1;
        const int point = (i / 10) % 16;
        const DeviceAddress address(area, point, DeviceAddress::LEVEL_PRIVATE_RISER, 1, 0, {});
        BaseDeviceProperties* device = nullptr;
        switch (i % 4) {
        case 0:
            device
                = new Velmar::Devices::ActuatorDeviceProperties(-1, Type::TypeOnOff, address, name);
            break;
        case 1:
            device
                = new Velmar::Devices::ShutterDeviceProperties(-1, Type::TypeUpDown, address, name);
            break;
        case 2:
            device = new Velmar::Devices::ThermoregulationDeviceProperties(
                -1, Type::TypeZone99, DeviceAddress(area % 10, point % 10, -1, -1, 0, {}), name);
            break;
        default:
            device = new Velmar::Devices::EnergyDeviceProperties(
                -1, Type::TypeElectricity,
                Velmar::Devices::EnergyDeviceProperties::MeasurementUnit(0),
                DeviceAddress(i % 200 + 1, -1, -1, -1, 0, {}), name);
            break;
        }
        project->addDevice(servers.at(i % gateways), device);
    }
    return project;
}

/** Writes @p project to @p path; false when it cannot. */
inline bool writeProject(const Configuration& project, const QString& path)
{
    return Velmar::Devices::Serialization::XmlSerializer::write(project, path);
}

} // namespace TestCommon
