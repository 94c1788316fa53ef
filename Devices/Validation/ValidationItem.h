// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/ValidationErrorType.h"
#include "Devices/Validation/ValidationItemType.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

namespace Velmar {
namespace Devices {
namespace Validation {

/**
 * One finding of a project check: its kind, whether it is an error or a warning, the devices
 * concerned in the order the check found them, and the message shown to the user.
 */
class DEVICES_EXPORT ValidationItem
{
    Q_DECLARE_TR_FUNCTIONS(ValidationItem)

public:
    /** The message is "Item description is not set" until setItemString() gives one. */
    ValidationItem(ValidationErrorType errorType, ValidationItemType itemType,
                   const QList<int>& deviceIds);

    ValidationItemType itemType() const { return m_itemType; }
    ValidationErrorType errorType() const { return m_errorType; }
    const QList<int>& deviceIds() const { return m_deviceIds; }
    QString itemString() const { return m_itemString; }
    void setItemString(const QString& text);

private:
    ValidationItemType m_itemType;
    ValidationErrorType m_errorType;
    QList<int> m_deviceIds;
    QString m_itemString;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
