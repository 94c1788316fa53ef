// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

QT_BEGIN_NAMESPACE
class QAbstractItemModel;
class QModelIndex;
QT_END_NAMESPACE

namespace Velmar {
namespace Tester {

/**
 * The tester's log as text for other programs: a CSV file for a spreadsheet, and
 * tab-separated lines for the clipboard. Times keep their milliseconds.
 */
class LogExporter
{
    Q_DECLARE_TR_FUNCTIONS(Velmar::Tester::LogExporter)

public:
    /** How the date and time of a row are written. */
    static const QString TIME_FORMAT;
    /**
     * A column whose header holds true in this role is shown but neither exported
     * nor copied: it is worked out from the logged columns (a frame's meaning).
     */
    static const int NOT_EXPORTED_ROLE = Qt::UserRole + 100;

    /**
     * The header row and every row of @p model as CSV: comma-separated, CRLF line
     * ends, UTF-8, a field quoted when it holds a comma, a quote or a line break.
     */
    static QByteArray toCsv(const QAbstractItemModel* model);
    /**
     * Writes toCsv() to @p path through OutputFile: an existing file is replaced only
     * by a whole export, and never through a symbolic link; a new file is readable
     * by its owner alone. Returns false with a translated message otherwise.
     */
    static bool save(const QAbstractItemModel* model, const QString& path, QString* errorMessage);
    /**
     * The rows of @p model numbered in @p rows, one line each, columns separated by
     * tabs; control characters in them are escaped, so that a row stays a line.
     */
    static QString rowsAsText(const QAbstractItemModel* model, QList<int> rows);

    /** One CSV field. */
    static QString csvField(const QString& text);
    /** What a cell says: its date and time with milliseconds, or its text. */
    static QString cellText(const QModelIndex& index);

private:
    /** The columns of @p model that are exported, in order. */
    static QList<int> exportedColumns(const QAbstractItemModel* model);
};

} // namespace Tester
} // namespace Velmar
