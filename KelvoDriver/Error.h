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

    ErrorType errorType() const;

    /** The short message, e.g. "Connection was refused!"; "Unknown error!" for codes without one. */
    QString errorMessage() const;
    /** The long description of the error. */
    QString errorDescription() const;

    /** Maps a socket error to its code; values this version does not know give ErrorUnknown. */
    static Error fromSocketError(QAbstractSocket::SocketError socketError);

    bool operator==(const Error& other) const { return m_errorType == other.m_errorType; }
    bool operator!=(const Error& other) const { return m_errorType != other.m_errorType; }

private:
    ErrorType m_errorType;
};

} // namespace KelvoDriver
} // namespace Velmar

Q_DECLARE_METATYPE(Velmar::KelvoDriver::Error)
