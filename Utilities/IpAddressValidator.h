// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QChar>
#include <QValidator>

namespace Velmar {
namespace Utilities {

/**
 * Accepts any text that is an IP address once every occurrence of the ignored character (the
 * blank character of a line edit's input mask) is removed; with normalisation the text is
 * replaced by the address's canonical form. Never answers Intermediate.
 */
class UTILITIES_EXPORT IpAddressValidator : public QValidator
{
    Q_OBJECT

public:
    IpAddressValidator(const QChar& ignoredChar, bool normalize, QObject* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    QChar m_ignoredChar;
    bool m_normalize;
};

} // namespace Utilities
} // namespace Velmar
