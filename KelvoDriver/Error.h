// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "KelvoDriverGlobal.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Velmar {
namespace KelvoDriver {

/**
 * An error of a gateway connection: a code with a short, user-visible message
 * and a longer description. Copied by value through signals and listener calls.
 */
class KELVODRIVER_EXPORT Error
{
    Q_GADGET
    Q_DECLARE_TR_FUNCTIONS(Error)

public:
    enum ErrorType : int {
        ErrorNone = 0,
        ErrorConnectionRefused = 1,
        ErrorRemoteHostClosed = 2,
        ErrorHostNotFound = 3,
        ErrorAccess = 4,
        ErrorResource = 5,
        ErrorTimeout = 6,
        ErrorDatagramTooLarge = 7,
        ErrorNetwork = 8,
        ErrorAddressInUse = 9,
        ErrorAddressNotAvailable = 10,
        ErrorUnsupportedOperation = 11,
        ErrorProxyAuthenticationRequired = 12,
        ErrorHandshakeFailed = 13,
        ErrorUnfinishedOperation = 14,
        ErrorProxyConnectionRefused = 15,
        ErrorProxyConnectionClosed = 16,
        ErrorProxyConnectionTimeout = 17,
        ErrorProxyNotFound = 18,
        ErrorProxyProtocol = 19,
        ErrorUnknown = 20
    };
    Q_ENUM(ErrorType)

    /** An error with code ErrorNone. */
    Error();
    Error(ErrorType errorType);
    /**
     * An error that says more than its code, e.g. which authentication method the
     * gateway asked for when the handshake failed. @p detail is one line of user text.
     */
    Error(ErrorType errorType, const QString& detail);

    /**
     * An error whose extra line is @p sourceText, a text of this class's translation
     * context (marked with QT_TRANSLATE_NOOP("Error", ...)), with "%1" to "%3" filled from
     * @p arguments. The line is translated each time it is read: a message shown again
     * after a language change is in the new language, detail included.
     */
    static Error translatable(ErrorType errorType, const char* sourceText,
                              const QStringList& arguments = QStringList());

    ErrorType errorType() const;
    /** The extra line given at construction, in the current language, or an empty string. */
    QString detail() const;

    /**
     * The short message, e.g. "Connection was refused!"; "Unknown error!" for codes
     * without one. An error with a detail adds it as a second line.
     */
    QString errorMessage() const;
    /** The long description of the error. */
    QString errorDescription() const;

    /** Maps a socket error to its code; values this version does not know give ErrorUnknown. */
    static Error fromSocketError(QAbstractSocket::SocketError socketError);

    bool operator==(const Error& other) const
    {
        return m_errorType == other.m_errorType && m_detail == other.m_detail
               && m_detailSource == other.m_detailSource
               && m_detailArguments == other.m_detailArguments;
    }
    bool operator!=(const Error& other) const { return !(*this == other); }

private:
    QString codeMessage() const;

    ErrorType m_errorType;
    QString m_detail;
    // A translatable detail: its source text and what fills its place markers.
    QByteArray m_detailSource;
    QStringList m_detailArguments;
};

} // namespace KelvoDriver
} // namespace Velmar

Q_DECLARE_METATYPE(Velmar::KelvoDriver::Error)
