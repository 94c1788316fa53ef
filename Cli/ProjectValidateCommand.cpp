// SPDX-License-Identifier: BSD-3-Clause
#include "ProjectValidateCommand.h"

#include "JsonOutput.h"
#include "SubcommandParser.h"

#include <Devices/Configuration.h>
#include <Devices/DevicesCatalogue.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/Validation/ConfigurationValidator.h>
#include <Log/Logger.h>
#include <Utilities/PathProvider.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <memory>

using Velmar::Devices::Configuration;
using Velmar::Devices::Serialization::XmlSerializer;
using Velmar::Devices::Validation::ConfigurationValidator;
using Velmar::Devices::Validation::ErrorItem;
using Velmar::Devices::Validation::ValidationItem;

namespace Velmar {
namespace Cli {

namespace {

// 1 when at least one finding is an error; 2 when the file cannot be read; warnings alone leave
// the status at 0.
const int EXIT_INVALID = 1;
const int EXIT_UNREADABLE = 2;

// Any item type other than ErrorItem is printed as "warning".
QString itemTypeName(const ValidationItem& item)
{
    return item.itemType() == ErrorItem ? QStringLiteral("error") : QStringLiteral("warning");
}

// E.g. ids 3 and 17 give "3,17"; an item with no ids gives an empty field, which keeps the four
// tab-separated columns.
QString joinedIds(const ValidationItem& item)
{
    QStringList ids;
    for (const int id : item.deviceIds())
        ids << QString::number(id);
    return ids.join(QLatin1Char(','));
}

/**
 * The message with its control characters escaped: device and plant names come from the file,
 * and a tab or line break in one must neither reach the terminal nor split the item's line.
 */
QString escaped(const QString& text)
{
    // Backslash is doubled first so every escape reads back one way: a literal backslash followed
    // by "t" becomes "\\t", while a tab becomes "\t". Any other character that Logger::isUnsafe
    // flags is replaced by Logger::printable's form.
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (c == QLatin1Char('\\'))
            result += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\t'))
            result += QStringLiteral("\\t");
        else if (c == QLatin1Char('\n'))
            result += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            result += QStringLiteral("\\r");
        else if (Log::Logger::isUnsafe(c))
            result += Log::Logger::printable(c);
        else
            result += c;
    }
    return result;
}

// Only the message is escaped; the other three fields are fixed words, numbers or comma-joined
// ids.
QByteArray textOutput(const QList<ValidationItem>& items)
{
    QByteArray out;
    for (const ValidationItem& item : items) {
        const QString line = itemTypeName(item) + QLatin1Char('\t')
                             + QString::number(item.errorType()) + QLatin1Char('\t')
                             + joinedIds(item) + QLatin1Char('\t') + escaped(item.itemString());
        out += line.toUtf8() + '\n';
    }
    return out;
}

// The message is left raw here because JSON string encoding escapes control characters itself.
QByteArray jsonOutput(const QList<ValidationItem>& items)
{
    QJsonArray array;
    for (const ValidationItem& item : items) {
        QJsonArray ids;
        for (const int id : item.deviceIds())
            ids.append(id);
        array.append(QJsonObject{{"itemType", itemTypeName(item)},
                                 {"errorType", int(item.errorType())},
                                 {"deviceIds", ids},
                                 {"message", item.itemString()}});
    }
    return JsonOutput::compact(QJsonDocument(array)) + '\n';
}

} // namespace

int ProjectValidateCommand::run(const QStringList& arguments)
{
    SubcommandParser cli(QStringLiteral("project validate"),
                         QStringLiteral("Checks a project file and prints one line per finding, "
                                        "in the check's order:\n\"error\" or \"warning\", the "
                                        "kind of finding, the device ids joined with \",\" and\n"
                                        "the message, separated by tabs. Exit status 0 when the "
                                        "project is valid\n(warnings allowed), 1 when it has "
                                        "errors, 2 when it cannot be read."));
    QCommandLineParser& parser = cli.parser();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The project file (.wdprj)."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print the findings as one JSON array of "
                                                 "objects with \"itemType\",\n\"errorType\", "
                                                 "\"deviceIds\" and \"message\"."));
    parser.addOption(json);
    int exitCode = 0;
    if (!cli.parse(arguments, &exitCode))
        return exitCode;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return cli.usageError(
            QStringLiteral("expected FILE, got %1 argument(s)").arg(positional.size()));
    const QString path = positional.at(0);
    // The messages are the installer's to read: in the language the environment asks for.
    Devices::DevicesCatalogue::install(Devices::DevicesCatalogue::environmentLocale(),
                                       Utilities::PathProvider::translationsDirPath());

    QString error;
    const std::unique_ptr<Configuration> configuration(XmlSerializer::read(path, &error));
    if (!configuration) {
        const QString message
            = QStringLiteral("kelvonet project: %1: %2")
                  .arg(path,
                       error.isEmpty() ? QStringLiteral("the project could not be read") : error);
        // The whole message, path included, is escaped, because the path may carry control
        // characters too.
        std::fprintf(stderr, "%s\n", escaped(message).toUtf8().constData());
        return EXIT_UNREADABLE;
    }

    QList<ValidationItem> items;
    // Findings are appended to items in the validator's own order, which the output keeps.
    ConfigurationValidator::validate(configuration.get(), items);
    // All findings are printed before the status is decided, so errors and warnings are both
    // shown.
    const QByteArray out = parser.isSet(json) ? jsonOutput(items) : textOutput(items);
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);

    // Returns on the first error found; a list of only warnings, or an empty list, gives 0.
    for (const ValidationItem& item : items) {
        if (item.itemType() == ErrorItem)
            return EXIT_INVALID;
    }
    return 0;
}

} // namespace Cli
} // namespace Velmar
