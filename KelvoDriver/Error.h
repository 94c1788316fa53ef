#pragma once

#include "KelvoDriverGlobal.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QMetaType>
#include <QObject>
#include <QString>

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

    ErrorType errorType() const;
    /** The extra line given at construction, or an empty string. */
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
        return m_errorType == other.m_errorType && m_detail == other.m_detail;
    }
    bool operator!=(const Error& other) const { return !(*this == other); }

private:
    QString codeMessage() const;

    ErrorType m_errorType;
    QString m_detail;
};

} // namespace KelvoDriver
} // namespace Velmar

Q_DECLARE_METATYPE(Velmar::KelvoDriver::Error)
