// SPDX-License-Identifier: BSD-3-Clause
#include "IpAddressValidator.h"

#include "GeneralUtilities.h"

namespace Velmar {
namespace Utilities {

IpAddressValidator::IpAddressValidator(const QChar& ignoredChar, bool normalize, QObject* parent)
    : QValidator(parent), m_ignoredChar(ignoredChar), m_normalize(normalize)
{
}

QValidator::State IpAddressValidator::validate(QString& input, int& pos) const
{
    // isIPAddressValid may rewrite input when normalising.
    if (!GeneralUtilities::isIPAddressValid(input, m_ignoredChar, m_normalize))
        return QValidator::Invalid;
    // Normalisation may have shortened the text under the cursor.
    if (pos > input.size())
        pos = input.size();
    return QValidator::Acceptable;
}

void IpAddressValidator::fixup(QString& input) const
{
    // Without normalisation the text is left alone. Otherwise validate() is run only for its
    // rewriting of input, and its cursor position and result are discarded.
    if (!m_normalize)
        return;
    int pos = 0;
    validate(input, pos);
}

} // namespace Utilities
} // namespace Velmar
