// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/Address.h>
#include <KelvoDriver/Message.h>

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

using namespace Velmar::KelvoDriver;

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

int qtInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Reads the frame again with Qt's own splitting and number conversions and
// compares the classification and the numbers with the parser's.
void compareWithQt(const Message& message)
{
    const QString& text = message.text;
    if (text.size() < 4 || !text.startsWith(QLatin1Char('*')) || !text.endsWith(QLatin1String("##"))
        || text == Message::MSG_ACK || text == Message::MSG_NACK)
        return;
    const QString body = text.mid(1, text.size() - 3);
    int end = body.size();
    while (end > 0 && body.at(end - 1) == QLatin1Char('*'))
        --end;
    if (end == 1)
        return;

    bool isNumber = false;
    body.mid(1).toLongLong(&isNumber, 10);
    check(isNumber == (message.messageType == KelvoEnums::MessagePassword));
    if (message.messageType != KelvoEnums::MessageStandard)
        return;

    const QStringList tokens = body.split(QLatin1Char('*'));
    check(tokens.size() == 3);
    const int system = qtInt(tokens.at(0));
    const int code = qtInt(tokens.at(1).section(QLatin1Char('#'), 0, 0));
    check(message.systemType == system);
    check(message.commandType == qint64(system) * Message::SYSTEM_FACTOR + code);
    check(message.where == tokens.at(2));
    check(message.rawParameters == tokens.at(1).split(QLatin1Char('#')).mid(1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const Message message(text);
    compareWithQt(message);

    const Message regenerated(message.commandText());
    const QList<Velmar::Utilities::Value<int>> parameters = message.parameters();
    check(parameters.size() == message.rawParameters.size());

    // Widths come from the input's first bytes, kept small.
    const int width = size > 0 ? data[0] % 12 : 0;
    const int index = size > 1 ? data[1] % 4 - 1 : 0;
    Message padded = message;
    padded.setParameterMinWidth(index, width);
    padded.setCommandMinWidth(width);
    if (padded.isValidParameterIndex(index))
        check(padded.rawParameters.at(index).size() == width);

    const Address address(message.where);
    const QList<int> tokens = Address::toTokens(message.where);
    check(tokens.isEmpty() || tokens.size() == message.where.count(QLatin1Char('#')) + 1);

    check(message == message);
    check(message == Message(QString(text)));
    check(message != Message::Empty);
    check(regenerated.text == message.commandText());
    (void)(padded == regenerated);
    (void)(address == Address(text));
    return 0;
}
