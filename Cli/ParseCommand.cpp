#include "ParseCommand.h"

#include "SubcommandParser.h"

#include <KelvoDriver/Message.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::Message;

namespace Velmar {
namespace Cli {

namespace {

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
    SubcommandParser cli(QStringLiteral("parse"), QStringLiteral(
        "Parses frames the way typed frames are parsed (white space trimmed, the \"##\" end\n"
        "completed) and prints each one as a JSON object on its own line."));
    QCommandLineParser& parser = cli.parser();
    parser.addPositionalArgument(QStringLiteral("FRAME"),
                                 QStringLiteral("Frames to parse, such as \"*1*1*21##\"."),
                                 QStringLiteral("FRAME..."));
    int exitCode = 0;
    if (!cli.parse(arguments, &exitCode))
        return exitCode;

    const QStringList frames = parser.positionalArguments();
    if (frames.isEmpty())
        return cli.usageError(QStringLiteral("no frame given"));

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
