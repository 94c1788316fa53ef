// SPDX-License-Identifier: BSD-3-Clause
#include "LogExporter.h"

#include <Log/Logger.h>
#include <Utilities/OutputFile.h>

#include <QAbstractItemModel>
#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace Velmar {
namespace Tester {

const QString LogExporter::TIME_FORMAT = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

namespace {

const QString CSV_LINE_END = QStringLiteral("\r\n");

} // namespace

QByteArray LogExporter::toCsv(const QAbstractItemModel* model)
{
    // The header row and the data rows use the same column list, so every field stays under its
    // heading.
    const QList<int> columns = exportedColumns(model);
    QString csv;
    QStringList fields;
    for (const int column : columns)
        fields << csvField(model->headerData(column, Qt::Horizontal).toString());
    csv += fields.join(QLatin1Char(',')) + CSV_LINE_END;
    for (int row = 0; row < model->rowCount(); ++row) {
        fields.clear();
        for (const int column : columns)
            fields << csvField(cellText(model->index(row, column)));
        csv += fields.join(QLatin1Char(',')) + CSV_LINE_END;
    }
    // The text is encoded to UTF-8 once, after the whole export has been built.
    return csv.toUtf8();
}

bool LogExporter::save(const QAbstractItemModel* model, const QString& path, QString* errorMessage)
{
    Utilities::OutputFile file(path);
    const QByteArray csv = toCsv(model);
    // Each step runs only if the one before it succeeded. A write counts only if every byte went
    // out, and commit is reached only after a full write, so any failure reports the file's own
    // error text.
    if (!file.open(Utilities::OutputFile::MayReplace) || file.device()->write(csv) != csv.size()
        || !file.commit()) {
        *errorMessage = tr("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString LogExporter::rowsAsText(const QAbstractItemModel* model, QList<int> rows)
{
    // The rows arrive in selection order; sorting them lets the copied lines follow the log's
    // order.
    std::sort(rows.begin(), rows.end());
    const QList<int> columns = exportedColumns(model);
    QString text;
    for (const int row : qAsConst(rows)) {
        QStringList cells;
        for (const int column : columns)
            cells << Log::Logger::printable(cellText(model->index(row, column)));
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QString LogExporter::csvField(const QString& text)
{
    QString field = text;
    // A spreadsheet would run a gateway's "=..." as a formula: a leading quote keeps it text.
    static const QString FORMULA_STARTS = QStringLiteral("=+-@\t\r");
    // A field such as "=SUM(A1)" becomes "'=SUM(A1)". The prefix is added before quoting, so it
    // ends up inside the quotes.
    if (!field.isEmpty() && FORMULA_STARTS.contains(field.at(0)))
        field.prepend(QLatin1Char('\''));
    if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"'))
        || field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled and the field is wrapped in quotes: a"b,c becomes "a""b,c".
        field.replace(QLatin1Char('"'), QLatin1String("\"\""));
        field = QLatin1Char('"') + field + QLatin1Char('"');
    }
    return field;
}

QString LogExporter::cellText(const QModelIndex& index)
{
    const QVariant value = index.data(Qt::DisplayRole);
    // Dates use the C locale with TIME_FORMAT, so the output keeps milliseconds and does not
    // depend on the user's locale. Any other value uses its plain text.
    if (value.type() == QVariant::DateTime)
        return QLocale::c().toString(value.toDateTime(), TIME_FORMAT);
    return value.toString();
}

QList<int> LogExporter::exportedColumns(const QAbstractItemModel* model)
{
    QList<int> columns;
    for (int column = 0; column < model->columnCount(); ++column) {
        // A header without the role gives an invalid variant, which converts to false, so such a
        // column is exported.
        if (!model->headerData(column, Qt::Horizontal, NOT_EXPORTED_ROLE).toBool())
            columns << column;
    }
    return columns;
}

} // namespace Tester
} // namespace Velmar
