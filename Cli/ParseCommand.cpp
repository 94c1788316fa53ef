#include "ParseCommand.h"

#include <KelvoDriver/Message.h>

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::Message;

namespace Velmar {
namespace Cli {

namespace {

int usageError(const QString& message)
{
    std::fprintf(stderr, "kelvonet parse: %s (try 'kelvonet parse --help')\n",
                 message.toLocal8Bit().constData());
    return 2;
}

QJsonObject toJson(const Message& message)
{
    QJsonObject object;
    object.insert(QStringLiteral("text"), message.text);
    object.insert(QStringLiteral("type"), KelvoEnums::getMessageTypeText(message.messageType));
    object.insert(QStringLiteral("who"), int(message.systemType));
    object.insert(QStringLiteral("command"), int(message.commandType));
    object.insert(QStringLiteral("dimension"), int(message.dimensionType));
    object.insert(QStringLiteral("where"), message.where);
    object.insert(QStringLiteral("parameters"), QJsonArray::fromStringList(message.rawParameters));
    object.insert(QStringLiteral("dimensionParameterCount"), message.dimensionParameterCount);
    object.insert(QStringLiteral("authMode"), message.authMode);
    return object;
}

} // namespace

int ParseCommand::run(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Parses frames the way typed frames are parsed (white space trimmed, the \"##\" end\n"
        "completed) and prints each one as a JSON object on its own line."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FRAME"),
                                 QStringLiteral("Frames to parse, such as \"*1*1*21##\"."),
                                 QStringLiteral("FRAME..."));

    const QString program = arguments.value(0) + QLatin1String(" parse");
    QStringList args = arguments.mid(2);
    args.prepend(program);
    if (!parser.parse(args))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        // The parser names the program by its path; name the subcommand too.
        QString help = parser.helpText();
        const int lineEnd = help.indexOf(QLatin1Char('\n'));
        help.replace(0, lineEnd, QStringLiteral("Usage: kelvonet parse [options] FRAME..."));
        std::fputs(help.toLocal8Bit().constData(), stdout);
        return 0;
    }

    const QStringList frames = parser.positionalArguments();
    if (frames.isEmpty())
        return usageError(QStringLiteral("no frame given"));

    for (const QString& frame : frames) {
        const QByteArray line
            = QJsonDocument(toJson(Message(frame))).toJson(QJsonDocument::Compact) + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    std::fflush(stdout);
    return 0;
}

} // namespace Cli
} // namespace Velmar
