// SPDX-License-Identifier: BSD-3-Clause
#include "ConfigurationValidator.h"

#include "AmplifierMultichannelValidator.h"
#include "AmplifierPresenceValidator.h"
#include "AutomationAddressValidator.h"
#include "EnergyAddressValidator.h"
#include "InvalidAddressValidator.h"
#include "IpAddressValidator.h"
#include "LightingAddressValidator.h"
#include "ScenarioScheduledCENCommand.h"
#include "ScenarioScheduledCENPlusCommand.h"
#include "SoundNoSourceValidator.h"
#include "ThermoAddressValidator.h"
#include "ThermoBasicAdvancedValidator.h"
#include "ThermoCentralUnitValidator.h"
#include "UcAddressValidator.h"
#include "ValidationCache_p.h"

#include "Devices/BaseDeviceProperties.h"
#include "WarningAirConditioningBasicAddr.h"
#include "WarningAmplifierAddr.h"
#include "WarningEnergyAddr.h"
#include "WarningLightingAddr.h"
#include "WarningLoadItemAddr.h"
#include "WarningScenarioAddr.h"
#include "WarningScenarioPLUSAddr.h"
#include "WarningSensorAddr.h"
#include "WarningShutterAddr.h"
#include "WarningThermoAddr.h"
#include "WarningThermoExternalAddr.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

// The vector owns each validator, and its order is the order in which validate() runs them and
// their items appear.
static std::vector<std::unique_ptr<BaseConfigurationValidator>> createValidators()
{
    std::vector<std::unique_ptr<BaseConfigurationValidator>> validators;
    validators.emplace_back(new InvalidAddressValidator);
    validators.emplace_back(new AutomationAddressValidator);
    validators.emplace_back(new IpAddressValidator);
    validators.emplace_back(new UcAddressValidator);
    validators.emplace_back(new ThermoCentralUnitValidator);
    validators.emplace_back(new ThermoAddressValidator);
    validators.emplace_back(new AmplifierPresenceValidator);
    validators.emplace_back(new AmplifierMultichannelValidator);
    validators.emplace_back(new EnergyAddressValidator);
    validators.emplace_back(new SoundNoSourceValidator);
    validators.emplace_back(new ThermoBasicAdvancedValidator);
    validators.emplace_back(new ScenarioScheduledCENCommand);
    validators.emplace_back(new ScenarioScheduledCENPlusCommand);
    validators.emplace_back(new LightingAddressValidator);
    validators.emplace_back(new WarningLightingAddr);
    validators.emplace_back(new WarningSensorAddr);
    validators.emplace_back(new WarningShutterAddr);
    validators.emplace_back(new WarningScenarioAddr);
    validators.emplace_back(new WarningScenarioPLUSAddr);
    validators.emplace_back(new WarningThermoAddr);
    validators.emplace_back(new WarningThermoExternalAddr);
    validators.emplace_back(new WarningAirConditioningBasicAddr);
    validators.emplace_back(new WarningAmplifierAddr);
    validators.emplace_back(new WarningEnergyAddr);
    validators.emplace_back(new WarningLoadItemAddr);
    return validators;
}

// Being const, the vector cannot be reordered or extended at run time; a new validator must be
// added in createValidators().
const std::vector<std::unique_ptr<BaseConfigurationValidator>> ConfigurationValidator::s_validators
    = createValidators();

void ConfigurationValidator::validate(const Configuration* configuration,
                                      QList<ValidationItem>& items)
{
    // A null configuration adds no items and builds no cache.
    if (!configuration)
        return;
    // One cache for the whole configuration is passed to every validator's run().
    ValidationCache cache(configuration);
    for (const auto& validator : s_validators)
        validator->run(configuration, cache, items);
}

bool ConfigurationValidator::comparesGateways(ValidationErrorType errorType)
{
    // Only the IP address and univocal code checks compare gateways across plants.
    return errorType == ErrorIpAddress || errorType == ErrorUcAddress;
}

void ConfigurationValidator::validatePlant(const Configuration* configuration, int plantId,
                                           QList<ValidationItem>& items)
{
    if (!configuration)
        return;
    // The cache is built for plantId alone.
    ValidationCache cache(configuration, plantId);
    for (const auto& validator : s_validators) {
        // Gateway comparisons need every plant, so they are left out here and run by
        // validateGateways().
        if (!comparesGateways(validator->errorType()))
            validator->run(configuration, cache, items);
    }
}

void ConfigurationValidator::validatePlant(const Configuration* configuration, int plantId,
                                           QList<ValidationItem>& items,
                                           const QSet<int>& errorTypes)
{
    if (!configuration)
        return;
    ValidationCache cache(configuration, plantId);
    for (const auto& validator : s_validators) {
        // Even when @p errorTypes asks for them, gateway comparisons are never run here. The enum
        // value is compared as an int against the set.
        if (!comparesGateways(validator->errorType())
            && errorTypes.contains(validator->errorType()))
            validator->run(configuration, cache, items);
    }
}

bool ConfigurationValidator::readsGroup(ValidationErrorType errorType, int group)
{
    using G = BaseDeviceProperties::DeviceGroup;
    // The systems each validator collects (scenarios of type 1002 and basic air conditioners
    // among the automation addresses); its messages name only those devices and the plant.
    switch (errorType) {
    case ErrorInvalidAddress:
        // Every device of the plant, and the gateway itself, is checked for a valid address, so a
        // change in any group can affect the findings.
        return true;
    case ErrorIpAddress:
    case ErrorUcAddress:
        // These compare gateways across plants, so no change within one plant's groups is tied to
        // them.
        return false;
    case ErrorAutomationAddress:
        // The automation address check reads five groups at once.
        return group == G::GroupLighting || group == G::GroupSensors || group == G::GroupAutomation
               || group == G::GroupScenarios || group == G::GroupThermoregulation;
    case ErrorThermoCentralUnit:
    case ErrorThermoBasicAdvanced:
    case ErrorThermoAddress:
    case WarningThermoAddress:
    case WarningThermoExternalAddress:
    case WarningAirConditioningBasicAddress:
        return group == G::GroupThermoregulation;
    case ErrorAmplifierPresence:
    case ErrorSoundNoSource:
        return group == G::GroupSoundSources || group == G::GroupAmplifiers;
    case ErrorAmplifierMultichannel:
    case WarningAmplifierAddress:
        return group == G::GroupAmplifiers;
    case ErrorEnergyAddress:
    case WarningEnergyAddress:
        return group == G::GroupEnergyData;
    case ErrorScenarioScheduledCENCommand:
    case ErrorScenarioScheduledCENPlusCommand:
    case WarningScenarioAddress:
    case WarningScenarioPlusAddress:
        return group == G::GroupScenarios;
    case ErrorLightingAddress:
    case WarningLightingAddress:
        return group == G::GroupLighting;
    case WarningSensorAddress:
        return group == G::GroupSensors;
    case WarningShutterAddress:
        return group == G::GroupAutomation;
    case WarningLoadItemAddress:
        return group == G::GroupLoadManagement;
    default:
        // A validator this table does not know of is always asked again.
        return true;
    }
}

void ConfigurationValidator::validateGateways(const Configuration* configuration,
                                              QList<ValidationItem>& items)
{
    if (!configuration)
        return;
    ValidationCache cache(configuration);
    for (const auto& validator : s_validators) {
        // Only the IP address and univocal code validators run here, over the whole configuration.
        if (comparesGateways(validator->errorType()))
            validator->run(configuration, cache, items);
    }
}

int ConfigurationValidator::issues(const Configuration* configuration)
{
    QList<ValidationItem> items;
    validate(configuration, items);
    int result = 0;
    for (const ValidationItem& item : items)
        result |= item.itemType() == ErrorItem ? 2 : 1;
    return result;
}

bool ConfigurationValidator::isValid(const Configuration* configuration, QString* message)
{
    // Only bit 2 decides the result, so a configuration with warnings alone is valid.
    if (!(issues(configuration) & 2))
        return true;
    if (message)
        *message = configurationHasErrorsMessage();
    return false;
}

bool ConfigurationValidator::isValid(const QString& fileName, QString* message)
{
    // The unique_ptr deletes the loaded configuration on both returns below.
    const std::unique_ptr<Configuration> configuration(Configuration::fromFile(fileName, message));
    if (!configuration)
        return false;
    return isValid(configuration.get(), message);
}

QString ConfigurationValidator::configurationHasErrorsMessage()
{
    // QChar 0x2028 is the Unicode line separator, placed between the two sentences.
    return tr("Cannot open the selected project!%1It contains configuration errors: resolve them "
              "and open it again.")
        .arg(QChar(0x2028));
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
