// SPDX-License-Identifier: BSD-3-Clause
#include "ParseCommand.h"

#include "JsonOutput.h"
#include "SubcommandParser.h"

#include <KelvoDriver/FrameDecoder.h>
#include <KelvoDriver/Message.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <memory>

using Velmar::KelvoDriver::FrameDecoder;
using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::Message;

namespace Velmar {
namespace Cli {

namespace {

// Builds one flat object per parsed frame. The message type is written as text, while the system,
// command and dimension enums are written as their integer values.
QJsonObject toJson(const Message& message)
{
    QJsonObject object;
    object.insert(QStringLiteral("text"), message.text);
    object.insert(QStringLiteral("type"), KelvoEnums::getMessageTypeText(message.messageType));
    object.insert(QStringLiteral("who"), int(message.systemType));
    object.insert(QStringLiteral("command"), int(message.commandType));
    object.insert(QStringLiteral("dimension"), int(message.dimensionType));
    object.insert(QStringLiteral("where"), message.where);
    // The parameters go in as strings, exactly as the frame held them.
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
    const QCommandLineOption decodeOption(
        QStringLiteral("decode"),
        QStringLiteral("Add what each frame means as a \"decoded\" array, such as\n"
                       "[\"light 21: on\"]. Frames of an energy series are read in the order\n"
                       "given."));
    parser.addOption(decodeOption);
    parser.addPositionalArgument(QStringLiteral("FRAME"),
                                 QStringLiteral("Frames to parse, such as \"*1*1*21##\"."),
                                 QStringLiteral("FRAME..."));
    int exitCode = 0;
    if (!cli.parse(arguments, &exitCode))
        return exitCode;

    const QStringList frames = parser.positionalArguments();
    // At least one frame is required; with none this is a usage error, not an empty output.
    if (frames.isEmpty())
        return cli.usageError(QStringLiteral("no frame given"));

    // One decoder serves all frames, so frames of an energy series are read in the order they were
    // given on the command line.
    std::unique_ptr<FrameDecoder> decoder;
    if (parser.isSet(decodeOption))
        decoder.reset(new FrameDecoder);
    for (const QString& frame : frames) {
        // Each frame is parsed on its own; a frame that does not parse is still printed with
        // whatever fields the message holds.
        const Message message(frame);
        QJsonObject object = toJson(message);
        if (decoder)
            object.insert(QStringLiteral("decoded"),
                          QJsonArray::fromStringList(decoder->decode(message)));
        // Compact, escaped JSON plus '\n' gives one line per frame.
        const QByteArray line = JsonOutput::compact(QJsonDocument(object)) + '\n';
        // Writes the bytes with their explicit length.
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    // Flushes once after all lines, so every line reaches a pipe before the exit.
    std::fflush(stdout);
    return 0;
}

} // namespace Cli
} // namespace Velmar
