// SPDX-License-Identifier: BSD-3-Clause
#include "ConnectionOptions.h"

#include "CaptureWriter.h"

#include <KelvoDriver/Driver.h>

#include <QCommandLineParser>

namespace Velmar {
namespace Cli {

// Used when --host is not given; the port then stays DEFAULT_PORT.
const char* const ConnectionOptions::DEFAULT_HOST = "127.0.0.1";

namespace {

// Converts between --capture-max-mb values and byte counts.
const qint64 MIB = 1024 * 1024;

} // namespace

// The help text shows the default limit in whole MiB; the integer division would drop any
// remainder.
ConnectionOptions::ConnectionOptions()
    : m_hostOption(QStringLiteral("host"),
                   QStringLiteral("Gateway address, with an optional port (default 127.0.0.1:20000)."),
                   QStringLiteral("HOST[:PORT]"))
    , m_passwordOptions(QStringLiteral("Gateway password (digits, or any text with --hmac)."))
    , m_hmacOption(QStringLiteral("hmac"),
                   QStringLiteral("Authenticate with the HMAC method instead of the numeric one."))
    , m_captureOption(QStringLiteral("capture"),
                      QStringLiteral("Write every frame sent and received, handshake included, to "
                                     "FILE (JSON Lines; the handshake's secrets masked)."),
                      QStringLiteral("FILE"))
    , m_captureMaxOption(QStringLiteral("capture-max-mb"),
                         QStringLiteral("Stop writing the capture at N MiB (default %1, the most "
                                        "a replay reads).")
                             .arg(CaptureWriter::DEFAULT_MAX_SIZE / MIB),
                         QStringLiteral("N"))
    , m_host(QLatin1String(DEFAULT_HOST))
{
}

// The options are added in this order, which is the order QCommandLineParser lists them in the
// help.
void ConnectionOptions::addTo(QCommandLineParser& parser) const
{
    parser.addOption(m_hostOption);
    m_passwordOptions.addTo(parser);
    parser.addOption(m_hmacOption);
    parser.addOption(m_captureOption);
    parser.addOption(m_captureMaxOption);
}

bool ConnectionOptions::read(const QCommandLineParser& parser, QString* errorMessage)
{
    // The host is parsed only when given; otherwise m_host and m_port keep their current values,
    // the defaults from the constructor on a first read.
    if (parser.isSet(m_hostOption)
        && !parseHost(parser.value(m_hostOption), &m_host, &m_port, errorMessage))
        return false;
    bool passwordGiven = false;
    if (!m_passwordOptions.read(parser, &m_password, &passwordGiven, errorMessage))
        return false;
    m_hmac = parser.isSet(m_hmacOption);
    m_capturePath = parser.value(m_captureOption);
    // "--capture=" sets the option with an empty value, which would otherwise look like no capture
    // at all.
    if (parser.isSet(m_captureOption) && m_capturePath.isEmpty()) {
        *errorMessage = QStringLiteral("--capture needs a file name");
        return false;
    }
    // Reset on every read, so a limit from an earlier read does not persist when the option is
    // absent.
    m_captureMaxSize = CaptureWriter::DEFAULT_MAX_SIZE;
    if (parser.isSet(m_captureMaxOption)) {
        int megabytes = 0;
        if (!parsePositive(QStringLiteral("capture-max-mb"), parser.value(m_captureMaxOption),
                           &megabytes, errorMessage))
            return false;
        // The cast to qint64 comes before the multiplication: 2048 MiB is 2^31 bytes, one more
        // than int holds, while 64 gives 67108864.
        m_captureMaxSize = qint64(megabytes) * MIB;
    }
    // Anything else would be answered with a number the gateway can only refuse.
    if (!m_hmac && !isNumericPassword(m_password)) {
        *errorMessage = QStringLiteral("the numeric password method takes digits only "
                                       "(use --hmac for a text password)");
        return false;
    }
    return true;
}

bool ConnectionOptions::openCapture(CaptureWriter* writer, QString* errorMessage) const
{
    // The limit is set even without a capture; with no path nothing is opened and the call
    // succeeds.
    writer->setMaxSize(m_captureMaxSize);
    return m_capturePath.isEmpty() || writer->open(m_capturePath, errorMessage);
}

void ConnectionOptions::openCommandConnection(KelvoDriver::Driver* driver) const
{
    // The connection is configured first, then opened with the settings just given.
    driver->setActionConnection(m_host, m_port, m_hmac, m_password,
                                KelvoDriver::KelvoEnums::ConnectionTypeAction);
    driver->openActionConnection(false, false);
}

void ConnectionOptions::openEventConnection(KelvoDriver::Driver* driver) const
{
    driver->setMonitorConnection(m_host, m_port, m_hmac, m_password);
    driver->openMonitorConnection(false, false);
}

bool ConnectionOptions::isNumericPassword(const QString& password)
{
    // An empty password counts as numeric, so leaving it out never forces --hmac.
    if (password.isEmpty())
        return true;
    // The loop turns away anything that is not a digit, such as a sign or a space, before
    // conversion.
    for (const QChar c : password) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    // The conversion only catches values too large for 64 bits: "9223372036854775807" passes,
    // "9223372036854775808" fails.
    password.toLongLong(&ok, 10);
    return ok;
}

bool ConnectionOptions::parseHost(const QString& text, QString* host, quint16* port,
                                  QString* errorMessage)
{
    // Surrounding blanks are dropped before splitting, but error messages quote the text as given.
    QString name = text.trimmed();
    QString portText;
    bool hasPort = false;
    // "[::1]:20000" finds ']' at index 4 and gives host "::1" and port text "20000"; "[::1]" keeps
    // the default port; "[::1]x" is refused.
    if (name.startsWith(QLatin1Char('['))) {
        const int close = name.indexOf(QLatin1Char(']'));
        if (close < 0) {
            *errorMessage = QStringLiteral("invalid host '%1'").arg(text);
            return false;
        }
        const QString rest = name.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':'))) {
                *errorMessage = QStringLiteral("invalid host '%1'").arg(text);
                return false;
            }
            portText = rest.mid(1);
            hasPort = true;
        }
        name = name.mid(1, close - 1);
    } else if (name.count(QLatin1Char(':')) == 1) {
        const int colon = name.indexOf(QLatin1Char(':'));
        portText = name.mid(colon + 1);
        hasPort = true;
        name.truncate(colon);
    }
    // Catches "", ":20000" and "[]".
    if (name.isEmpty()) {
        *errorMessage = QStringLiteral("invalid host '%1'").arg(text);
        return false;
    }
    quint16 value = DEFAULT_PORT;
    if (hasPort) {
        bool ok = false;
        const uint number = portText.toUInt(&ok, 10);
        // An empty port text, as in "gw:", fails the conversion; 0 and 65536 fail the range.
        if (!ok || number < 1 || number > 65535) {
            *errorMessage = QStringLiteral("invalid port '%1'").arg(portText);
            return false;
        }
        value = quint16(number);
    }
    *host = name;
    *port = value;
    return true;
}

bool ConnectionOptions::parsePositive(const QString& name, const QString& text, int* value,
                                      QString* errorMessage)
{
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    // "0", "-3" and "abc" are all refused.
    if (!ok || number < 1) {
        *errorMessage = QStringLiteral("invalid value '%1' for --%2").arg(text, name);
        return false;
    }
    *value = number;
    return true;
}

} // namespace Cli
} // namespace Velmar
