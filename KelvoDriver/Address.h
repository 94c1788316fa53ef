// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "KelvoDriverGlobal.h"
#include "KelvoEnums.h"

#include <QList>
#include <QString>

namespace Velmar {
namespace KelvoDriver {

/** The structured form of a lighting-style WHERE text. */
class KELVODRIVER_EXPORT Address
{
public:
    /** Selects the typed message class that writes the address as WHERE text. */
    enum DeviceType : int {
        DeviceTypeNone = 0,
        DeviceTypeLight = 1,
        DeviceTypeAutomation = 2,
        DeviceTypeScenario = 3,
        DeviceTypeScenarioPlus = 4,
        DeviceTypeCen = 5,
        DeviceTypeCenPlus = 6,
        DeviceTypeTemperatureInterfaceZone = 7,
        DeviceTypeTemperatureCentralUnit = 8,
        DeviceTypeTemperatureZone = 9,
        DeviceTypeTemperatureSensor = 10,
        DeviceTypeTemperatureZoneGroup = 11,
        DeviceTypeTemperatureNotControlledZone = 12,
        DeviceTypeTemperatureExternalProbe = 13,
        DeviceTypeLightSensor = 14,
        DeviceTypePresenceSensor = 15,
        DeviceTypeInterfaceDevice = 16,
        DeviceTypeSoundSource = 17,
        DeviceTypeSoundAmplifier = 18,
        DeviceTypeEnergyMeter = 19,
        DeviceTypeLoadActuator = 20
    };

    /** Passed to toString(); some device types write a different WHERE per direction. */
    enum Direction : int { DirectionNone = 0, DirectionIn = 1, DirectionOut = 2 };

    static const int PRIVATE_AND_LOCAL_BUS = 0;
    static const int LOCAL_BUS = 4;
    static const int PRIVATE_BUS = 3;
    static const QString DELIMITER;
    static const QString SCENARIO_PLUS_PREFIX;
    static const QString CEN_PLUS_PREFIX;
    static const QString EXT_TEMP_SENSOR_SUFFIX;

    Address() = default;
    Address(KelvoEnums::AddressType addressType, DeviceType deviceType, int areaId, int pointId,
            int level, int interface);
    /** All fields 0, then parseString(@p where). */
    explicit Address(const QString& where);

    /**
     * Reads a WHERE text: general "0", area ("00", "100" or one character),
     * group ("#N") or point (area digits then point digits), optionally followed
     * by "#level" and "#interface". A part that is not a number leaves
     * `addressType` at AddressTypeNone.
     */
    void parseString(const QString& where);

    /**
     * Splits @p where at every "#" (empty parts read as 0). Returns an empty list
     * when any part is not a decimal number.
     */
    static QList<int> toTokens(const QString& where);

    /** The WHERE text of this address, written by the typed message class of its device type. */
    QString toString(Direction direction) const;

    bool operator==(const Address& other) const;
    bool operator!=(const Address& other) const { return !(*this == other); }

    KelvoEnums::AddressType addressType = KelvoEnums::AddressTypeNone;
    DeviceType deviceType = DeviceTypeNone;
    int areaId = 0;
    int pointId = 0;
    int level = 0;
    int interface = 0;
};

} // namespace KelvoDriver
} // namespace Velmar
