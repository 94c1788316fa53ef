// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "PasswordOptions.h"

#include <QCommandLineOption>
#include <QString>

QT_BEGIN_NAMESPACE
class QCommandLineParser;
QT_END_NAMESPACE

namespace Velmar {
namespace KelvoDriver {
class Driver;
}

namespace Cli {

class CaptureWriter;

/**
 * The gateway options that `send`, `monitor` and `run` share: --host HOST[:PORT],
 * the password (see PasswordOptions), --hmac, --capture FILE and --capture-max-mb N. A host may be written as a name, an
 * IPv4 address or a bracketed IPv6 address ("[::1]:20000").
 */
class ConnectionOptions
{
public:
    static constexpr quint16 DEFAULT_PORT = 20000;
    static const char* const DEFAULT_HOST;

    ConnectionOptions();

    /** Adds the options to @p parser. */
    void addTo(QCommandLineParser& parser) const;
    /**
     * Reads the options after a successful parse; false with a one-line message on a
     * bad value, such as a password that is not a number without --hmac.
     */
    bool read(const QCommandLineParser& parser, QString* errorMessage);

    /**
     * Configures the command connection of @p driver for this gateway and opens it.
     * It never reconnects by itself: a command that loses its gateway says so.
     */
    void openCommandConnection(KelvoDriver::Driver* driver) const;
    /** The same for the event connection. */
    void openEventConnection(KelvoDriver::Driver* driver) const;

    /**
     * Opens @p writer on the --capture file, when one was given; false with
     * "cannot write FILE: reason" when it cannot be written. Asked before
     * connecting: a capture that cannot be kept must not cost a session.
     */
    bool openCapture(CaptureWriter* writer, QString* errorMessage) const;
    bool isCapturing() const { return !m_capturePath.isEmpty(); }

    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    QString password() const { return m_password; }
    bool hmac() const { return m_hmac; }

    /**
     * Splits "HOST[:PORT]"; the port must be a number from 1 to 65535. Returns
     * false with a message for an empty host or a bad port.
     */
    static bool parseHost(const QString& text, QString* host, quint16* port,
                          QString* errorMessage);
    /**
     * Whether @p password suits the numeric method: empty, or decimal digits that
     * fit a signed 64-bit number.
     */
    static bool isNumericPassword(const QString& password);
    /** Reads a positive decimal integer option value; false with a message otherwise. */
    static bool parsePositive(const QString& name, const QString& text, int* value,
                              QString* errorMessage);

private:
    QCommandLineOption m_hostOption;
    PasswordOptions m_passwordOptions;
    QCommandLineOption m_hmacOption;
    QCommandLineOption m_captureOption;
    QCommandLineOption m_captureMaxOption;
    QString m_host;
    quint16 m_port = DEFAULT_PORT;
    QString m_password;
    bool m_hmac = false;
    QString m_capturePath;
    qint64 m_captureMaxSize = 0;
};

} // namespace Cli
} // namespace Velmar
