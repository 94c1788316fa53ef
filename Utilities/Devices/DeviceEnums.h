// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Utilities/UtilitiesGlobal.h"

#include <QObject>

namespace Velmar {
namespace Utilities {
namespace Devices {

/**
 * Enumerations shared by the device model and the protocol driver. The numbers are the ones
 * the frames carry in the matching fields, so values received from a gateway can be cast.
 * Only Currency is registered with the meta-object system: project files store its key names.
 */
class UTILITIES_EXPORT DeviceEnums : public QObject
{
    Q_OBJECT

public:
    enum Currency {
        CurrencyEUR = 0,
        CurrencyUSD = 1,
        CurrencyCNY = 2,
        CurrencySGD = 3,
        CurrencyHKD = 4,
        CurrencyAUD = 5,
        CurrencyAED = 6,
        CurrencyZAR = 7,
        CurrencyIRN = 8,
        CurrencyRUB = 9,
        CurrencyMXN = 10,
        CurrencyCOP = 11,
        CurrencyBRL = 12,
        CurrencyGBP = 13,
        CurrencyCHF = 14
    };
    Q_ENUM(Currency)

    enum MeasurementUnit {
        MeasurementUnitKW = 0,
        MeasurementUnitM3 = 1,
        MeasurementUnitL = 2,
        MeasurementUnitDAL = 3,
        MeasurementUnitHL = 4,
        MeasurementUnitFT3 = 5,
        MeasurementUnitYD3 = 6,
        MeasurementUnitGALUS = 7,
        MeasurementUnitGALUK = 8
    };

    enum EnergyDeviceType { EnergyDeviceTypeConsumption = 0, EnergyDeviceTypeProduction = 1 };

    /** Kind of quantity asked for by instant-data and automatic-update requests. */
    enum EnergyType {
        EnergyTypeElectricity = 1,
        EnergyTypeGas = 2,
        EnergyTypeHeat = 3,
        EnergyTypeWater = 4
    };

    /** Mode of an air conditioner; 0 means no mode (off) and is never a supported mode. */
    enum AirConditionerMode {
        AirConditionerModeOff = 0,
        AirConditionerModeHeating = 1,
        AirConditionerModeCooling = 2,
        AirConditionerModeFan = 3,
        AirConditionerModeDry = 4,
        AirConditionerModeAutomatic = 5
    };

    enum AirConditionerSpeed {
        AirConditionerSpeedAutomatic = 0,
        AirConditionerSpeedLow = 1,
        AirConditionerSpeedMedium = 2,
        AirConditionerSpeedHigh = 3
    };

    enum AirConditionerSwing { AirConditionerSwingOff = 0, AirConditionerSwingOn = 1 };

    enum FancoilSetup {
        FancoilSetupAutomatic = 0,
        FancoilSetupSpeed1 = 1,
        FancoilSetupSpeed2 = 2,
        FancoilSetupSpeed3 = 3
    };

    /** Offset set on a probe's local knob, as the offset code of the frame. */
    enum TemperatureOffset {
        TemperatureOffsetNone = 0,
        TemperatureOffsetPlus1 = 1,
        TemperatureOffsetPlus2 = 2,
        TemperatureOffsetPlus3 = 3,
        TemperatureOffsetLocalOff = 4,
        TemperatureOffsetLocalProtection = 5,
        TemperatureOffsetMinus1 = 11,
        TemperatureOffsetMinus2 = 12,
        TemperatureOffsetMinus3 = 13
    };

    /** Operating mode of a zone, numbered like the mode read from a zone's command frames. */
    enum ThermoregulationZoneStatus {
        ThermoregulationZoneStatusOff = 0,
        ThermoregulationZoneStatusProtection = 1,
        ThermoregulationZoneStatusManual = 2,
        ThermoregulationZoneStatusAutomatic = 3
    };

    enum FrequencyType { FrequencyTypeNone = 0, FrequencyTypeFM = 1, FrequencyTypeAM = 2 };

private:
    DeviceEnums() = delete;
};

} // namespace Devices
} // namespace Utilities
} // namespace Velmar
