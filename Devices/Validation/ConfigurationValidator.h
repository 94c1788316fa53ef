// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/ValidationItem.h"

#include <QCoreApplication>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

namespace Velmar {
namespace Devices {

class Configuration;

namespace Validation {

class BaseConfigurationValidator;

/**
 * The project check: runs every validator over a configuration, in a fixed order that is
 * also the order of the items. The validators keep the configuration while they run, so one
 * check runs at a time, on one thread.
 */
class DEVICES_EXPORT ConfigurationValidator
{
    Q_DECLARE_TR_FUNCTIONS(ConfigurationValidator)

public:
    /** Appends the findings of every validator to @p items; nothing for null. */
    static void validate(const Configuration* configuration, QList<ValidationItem>& items);
    /**
     * The findings about one plant alone: what validate() reports for the gateway @p plantId
     * and its devices, without the comparisons between gateways. An editor re-checks the plant
     * of an edited device this way instead of the whole project.
     */
    static void validatePlant(const Configuration* configuration, int plantId,
                              QList<ValidationItem>& items);
    /**
     * As above, with only the validators of @p errorTypes (ValidationErrorType values), for
     * an editor that knows which of them a change concerns (see readsGroup()).
     */
    static void validatePlant(const Configuration* configuration, int plantId,
                              QList<ValidationItem>& items, const QSet<int>& errorTypes);
    /**
     * Whether the findings of @p errorType may change when a device of @p group changes,
     * comes or goes in a plant (the plant's gateway itself counts for every type). False
     * for the comparisons between gateways.
     */
    static bool readsGroup(ValidationErrorType errorType, int group);
    /** The findings that compare gateways with each other (IP address, univocal code). */
    static void validateGateways(const Configuration* configuration, QList<ValidationItem>& items);
    /** Whether @p errorType is one validateGateways() reports. */
    static bool comparesGateways(ValidationErrorType errorType);
    /** 1 when there is a warning, plus 2 when there is an error; 0 for null. */
    static int issues(const Configuration* configuration);
    /** Whether the configuration has no errors; otherwise @p message gets the reason. */
    static bool isValid(const Configuration* configuration, QString* message = nullptr);
    /**
     * Reads the project file @p fileName and checks it. False when it cannot be read, with the
     * reader's message in @p message.
     */
    static bool isValid(const QString& fileName, QString* message = nullptr);
    /** What a user is told about a project that cannot be opened for its errors. */
    static QString configurationHasErrorsMessage();

private:
    ConfigurationValidator() = delete;

    /** Every validator, in the order their items appear; built when the library is loaded. */
    static const std::vector<std::unique_ptr<BaseConfigurationValidator>> s_validators;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
