// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <Commissioning/DeviceFactory.h>
#include <Devices/Configuration.h>
#include <Devices/DeviceAddress.h>
#include <Devices/WebServerDeviceProperties.h>

#include <QMap>
#include <QString>

#include <memory>

/**
 * A small project of one gateway on 127.0.0.1 with a device of each kind a
 * tester shows, made as a script would make it: light 21, dimmer 22, shutter
 * 41, zone 1, energy meter 51, amplifier 11, scenario module 11.
 */
struct SiteProject
{
    explicit SiteProject(quint16 port = 20000)
        : configuration(Velmar::Devices::Configuration::empty())
    {
        using Velmar::Devices::DeviceNetworkAddress;
        Velmar::Devices::WebServerDeviceProperties server(
            -1, DeviceNetworkAddress(QStringLiteral("127.0.0.1"), QString(), port), false,
            QStringLiteral("Gateway"));
        configuration->addDevice(server);
        gateway = configuration->webServers().constFirst()->id();
        add("light", 2003, point(2, 1), QStringLiteral("Kitchen ceiling"));
        add("dimmer", 2001, point(2, 2), QStringLiteral("Hall dimmer"));
        add("shutter", 3001, point(4, 1), QStringLiteral("Bedroom shutter"));
        add("zone", 8003, Velmar::Devices::DeviceAddress(0, 1, 3, 1, 0, {}),
            QStringLiteral("Living zone"));
        add("meter", 7051, Velmar::Devices::DeviceAddress(1, -1, 3, 1, 0, {}),
            QStringLiteral("Main meter"));
        add("amplifier", 23003, point(1, 1), QStringLiteral("Speaker"));
        add("scenario", 1002, point(1, 1), QStringLiteral("Good night"));
    }

    // Builds the address shared by the point-addressed devices: the given area and point with the
    // fixed level 3 and the other fields as the zone and meter also use them; those two build
    // their own addresses because their area or point differ in kind.
    static Velmar::Devices::DeviceAddress point(int area, int point)
    {
        return Velmar::Devices::DeviceAddress(area, point, 3, 1, 0, {});
    }

    // Registers the device under @p name only when the factory made one and the configuration
    // accepted it under the gateway. On success ownership passes to the configuration through
    // release(); on any failure the unique_ptr still owns the device and deletes it, and the name
    // is left out of ids.
    void add(const char* name, int type, const Velmar::Devices::DeviceAddress& address,
             const QString& description)
    {
        auto device = Velmar::Commissioning::DeviceFactory::create(type, address, description);
        // Kept before release(), because once released the unique_ptr no longer holds the pointer
        // and the id could not be read through it.
        Velmar::Devices::BaseDeviceProperties* made = device.get();
        if (device && configuration->addDevice(gateway, device.get())) {
            device.release();
            // QMap::insert replaces an existing entry, so adding a second device under the same
            // name keeps only the later id.
            ids.insert(QString::fromLatin1(name), made->id());
        }
    }

    // An unknown name asks the configuration for id -1, since ids.value falls back to -1.
    Velmar::Devices::BaseDeviceProperties* device(const char* name) const
    {
        return configuration->getDeviceById(ids.value(QString::fromLatin1(name), -1));
    }

    std::unique_ptr<Velmar::Devices::Configuration> configuration;
    // Stays -1 until the constructor reads the gateway's id back from the configuration.
    int gateway = -1;
    QMap<QString, int> ids;
};
