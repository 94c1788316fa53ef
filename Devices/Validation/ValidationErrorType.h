// SPDX-License-Identifier: BSD-3-Clause
#pragma once

namespace Velmar {
namespace Devices {
namespace Validation {

/** The kind of problem a validation item reports; one value per validator. */
enum ValidationErrorType : int {
    // Every value is written out, so moving an entry does not renumber the others.
    ErrorInvalidAddress = 0,
    ErrorIpAddress = 1,
    ErrorUcAddress = 2,
    ErrorAutomationAddress = 3,
    ErrorThermoCentralUnit = 4,
    ErrorThermoBasicAdvanced = 5,
    ErrorThermoAddress = 6,
    ErrorAmplifierPresence = 7,
    ErrorAmplifierAddress = 8,
    ErrorAmplifierMultichannel = 9,
    ErrorEnergyAddress = 10,
    ErrorLoadAddress = 11,
    ErrorSoundNoSource = 12,
    ErrorScenarioScheduledCENCommand = 13,
    // The CEN PLUS check derives from the CEN check but has its own value, so their items can be
    // told apart.
    ErrorScenarioScheduledCENPlusCommand = 14,
    ErrorLightingAddress = 15,
    // The Error-prefixed names take 0 to 15, and from here the Warning-prefixed names take 16 to
    // 26.
    WarningLightingAddress = 16,
    WarningSensorAddress = 17,
    WarningShutterAddress = 18,
    WarningScenarioAddress = 19,
    WarningScenarioPlusAddress = 20,
    WarningThermoAddress = 21,
    WarningThermoExternalAddress = 22,
    WarningAirConditioningBasicAddress = 23,
    WarningAmplifierAddress = 24,
    WarningEnergyAddress = 25,
    WarningLoadItemAddress = 26
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
