// SPDX-License-Identifier: BSD-3-Clause
#include "ValidationItem.h"

namespace Velmar {
namespace Devices {
namespace Validation {

// deviceIds are kept in the order given. The translated placeholder text stands until
// setItemString replaces it.
ValidationItem::ValidationItem(ValidationErrorType errorType, ValidationItemType itemType,
                               const QList<int>& deviceIds)
    : m_itemType(itemType)
    , m_errorType(errorType)
    , m_deviceIds(deviceIds)
    , m_itemString(tr("Item description is not set"))
{
}

void ValidationItem::setItemString(const QString& text)
{
    // The new text replaces the old one entirely.
    m_itemString = text;
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
