// SPDX-License-Identifier: BSD-3-Clause
#include "HostValidator.h"

namespace Velmar {
namespace Tester {

const int HostValidator::MAX_LENGTH = 30;

HostValidator::HostValidator(QObject* parent) : QValidator(parent) {}

// Never answers Invalid: an over-long text or one with a newline or tab is Intermediate, left for
// fixup.
QValidator::State HostValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos)
    if (input.length() > MAX_LENGTH)
        return Intermediate;
    if (input.contains(QLatin1Char('\n')) || input.contains(QLatin1Char('\t')))
        return Intermediate;
    return Acceptable;
}

void HostValidator::fixup(QString& input) const
{
    // Removing before truncating keeps removed characters from counting against MAX_LENGTH: 31
    // characters with one tab become 30, nothing cut.
    input.remove(QLatin1Char('\n'));
    input.remove(QLatin1Char('\t'));
    input.truncate(MAX_LENGTH);
}

} // namespace Tester
} // namespace Velmar
