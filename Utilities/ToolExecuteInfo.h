// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace Velmar {
namespace Utilities {

/** An external program to run: its path and its arguments. */
class UTILITIES_EXPORT ToolExecuteInfo
{
public:
    static const QChar SEPARATOR;

    ToolExecuteInfo(const QString& filePath, const QStringList& arguments);

    QString filePath() const { return m_filePath; }
    /** The arguments, with blanks escaped by a backslash when @p escapeWhitespaces is set. */
    QStringList arguments(bool escapeWhitespaces) const;
    /**
     * The path and the arguments joined by blanks, the arguments escaped as asked (never the
     * path). Empty when the path or the argument list is empty.
     */
    QString commandString(bool escapeWhitespaces) const;

private:
    QString m_filePath;
    QStringList m_arguments;
};

} // namespace Utilities
} // namespace Velmar
