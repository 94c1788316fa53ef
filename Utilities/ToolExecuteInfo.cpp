// SPDX-License-Identifier: BSD-3-Clause
#include "ToolExecuteInfo.h"

#include "GeneralUtilities.h"

namespace Velmar {
namespace Utilities {

// One blank is the only separator, both between the path and the first argument and between
// arguments.
const QChar ToolExecuteInfo::SEPARATOR = QLatin1Char(' ');

ToolExecuteInfo::ToolExecuteInfo(const QString& filePath, const QStringList& arguments)
    : m_filePath(filePath), m_arguments(arguments)
{
}

// With escaping off, the stored list is returned as it is; otherwise each argument goes through
// GeneralUtilities::toWhitespacesEscapedPath into a new list of the same length.
QStringList ToolExecuteInfo::arguments(bool escapeWhitespaces) const
{
    if (!escapeWhitespaces)
        return m_arguments;
    QStringList escaped;
    escaped.reserve(m_arguments.size());
    for (const QString& argument : m_arguments)
        escaped << GeneralUtilities::toWhitespacesEscapedPath(argument);
    return escaped;
}

QString ToolExecuteInfo::commandString(bool escapeWhitespaces) const
{
    if (m_filePath.isEmpty() || m_arguments.isEmpty())
        return QString();
    // The path is joined unescaped, so two arguments give three blank-separated fields.
    return m_filePath + SEPARATOR + arguments(escapeWhitespaces).join(SEPARATOR);
}

} // namespace Utilities
} // namespace Velmar
