// SPDX-License-Identifier: BSD-3-Clause
#include "Error.h"

namespace Velmar {
namespace KelvoDriver {

namespace {

void registerErrorType()
{
    // Registers the qualified name that Q_DECLARE_METATYPE declares.
    qRegisterMetaType<Error>();
    // Signals declare the type unqualified; queued connections and spies look it up by that name.
    qRegisterMetaType<Error>("Error");
}

} // namespace

// Runs registerErrorType when the library is loaded, so the type is known before any Error crosses
// a queued connection.
Q_CONSTRUCTOR_FUNCTION(registerErrorType)

Error::Error()
    : m_errorType(ErrorNone)
{
}

// Not explicit, so an ErrorType converts to an Error wherever one is expected.
Error::Error(ErrorType errorType)
    : m_errorType(errorType)
{
}

// The detail is kept as given and never translated; m_detailSource stays empty, so detail()
// returns this text.
Error::Error(ErrorType errorType, const QString& detail)
    : m_errorType(errorType)
    , m_detail(detail)
{
}

// Only the source text and its arguments are stored; translation waits until detail() is called.
// An empty sourceText behaves like no translatable detail at all, leaving detail() empty.
Error Error::translatable(ErrorType errorType, const char* sourceText,
                          const QStringList& arguments)
{
    Error error(errorType);
    error.m_detailSource = QByteArray(sourceText);
    error.m_detailArguments = arguments;
    return error;
}

Error::ErrorType Error::errorType() const
{
    return m_errorType;
}

QString Error::detail() const
{
    // Without a translatable source the plain detail applies, which is empty for an error built
    // from a code alone.
    if (m_detailSource.isEmpty())
        return m_detail;
    // tr() looks the text up in the "Error" context that Q_DECLARE_TR_FUNCTIONS sets up.
    const QString text = tr(m_detailSource.constData());
    const QStringList& a = m_detailArguments;
    // All at once: an argument holding "%2" must not be filled in turn.
    switch (a.size()) {
    case 0:
        return text;
    case 1:
        return text.arg(a.at(0));
    case 2:
        return text.arg(a.at(0), a.at(1));
    // Arguments past the third are ignored.
    default:
        return text.arg(a.at(0), a.at(1), a.at(2));
    }
}

QString Error::errorMessage() const
{
    const QString extra = detail();
    // Without a detail only the short message is returned, with no trailing newline.
    if (extra.isEmpty())
        return codeMessage();
    return codeMessage() + QLatin1Char('\n') + extra;
}

QString Error::codeMessage() const
{
    // ErrorNone and ErrorUnknown share the fallback text after the switch, as does any int cast to
    // ErrorType outside the enumeration.
    switch (m_errorType) {
    case ErrorConnectionRefused:
        return tr("Connection was refused!");
    case ErrorRemoteHostClosed:
        return tr("Connection was closed!");
    case ErrorHostNotFound:
        return tr("The host was not found!");
    case ErrorAccess:
        return tr("Access error!");
    case ErrorResource:
        return tr("Not enough system resources!");
    case ErrorTimeout:
        return tr("The operation timed out!");
    case ErrorDatagramTooLarge:
        return tr("The datagram is too large!");
    case ErrorNetwork:
        return tr("Network error!");
    case ErrorAddressInUse:
        return tr("The address is in use!");
    case ErrorAddressNotAvailable:
        return tr("The address is not available!");
    case ErrorUnsupportedOperation:
        return tr("The operation is not supported!");
    case ErrorProxyAuthenticationRequired:
        return tr("The proxy requires authentication!");
    case ErrorHandshakeFailed:
        return tr("Handshake has failed!");
    case ErrorUnfinishedOperation:
        return tr("The previous operation is not finished!");
    case ErrorProxyConnectionRefused:
        return tr("The proxy connection was denied!");
    case ErrorProxyConnectionClosed:
        return tr("The connection to the proxy was closed!");
    case ErrorProxyConnectionTimeout:
        return tr("The connection to the proxy timed out!");
    case ErrorProxyNotFound:
        return tr("The proxy was not found!");
    case ErrorProxyProtocol:
        return tr("Protocol error!");
    case ErrorNone:
    case ErrorUnknown:
        break;
    }
    return tr("Unknown error!");
}

QString Error::errorDescription() const
{
    // Same layout as codeMessage: codes without a case of their own fall through to the generic
    // text.
    switch (m_errorType) {
    case ErrorConnectionRefused:
        return tr("The connection was refused by the peer (or timed out).");
    case ErrorRemoteHostClosed:
        return tr("The remote host closed the connection.");
    case ErrorHostNotFound:
        return tr("The host address was not found.");
    case ErrorAccess:
        return tr("The operation failed because the application lacked the required "
                  "privileges.");
    case ErrorResource:
        return tr("The local system ran out of resources");
    case ErrorTimeout:
        return tr("The operation timed out.");
    case ErrorDatagramTooLarge:
        return tr("The datagram was larger than the operating system's limit.");
    case ErrorNetwork:
        return tr("An error occurred with the network.");
    case ErrorAddressInUse:
        return tr("The address specified is already in use and was set to be exclusive.");
    case ErrorAddressNotAvailable:
        return tr("The address specified does not belong to the host.");
    case ErrorUnsupportedOperation:
        return tr("The requested operation is not supported by the local operating system.");
    case ErrorProxyAuthenticationRequired:
        return tr("The communication is using a proxy, and the proxy requires authentication.");
    case ErrorHandshakeFailed:
        return tr("The handshake failed, so the connection was closed.");
    case ErrorUnfinishedOperation:
        return tr("The last operation attempted has not finished yet (still in progress in "
                  "the background).");
    case ErrorProxyConnectionRefused:
        return tr("Could not contact the proxy server because the connection to that server "
                  "was denied.");
    case ErrorProxyConnectionClosed:
        return tr("The connection to the proxy server was closed unexpectedly (before the "
                  "connection to the final peer was established).");
    case ErrorProxyConnectionTimeout:
        return tr("The connection to the proxy server timed out or the proxy server stopped "
                  "responding in the authentication phase.");
    case ErrorProxyNotFound:
        return tr("The proxy address was not found.");
    case ErrorProxyProtocol:
        return tr("The connection negotiation with the proxy server because the response "
                  "from the proxy server could not be understood.");
    case ErrorNone:
    case ErrorUnknown:
        break;
    }
    return tr("An unidentified error occurred.");
}

Error Error::fromSocketError(QAbstractSocket::SocketError socketError)
{
    // Qt numbers ConnectionRefusedError 0 through UnsupportedSocketOperationError 10, one below
    // ErrorConnectionRefused through ErrorUnsupportedOperation, so adding 1 maps them:
    // HostNotFoundError (2) becomes ErrorHostNotFound (3).
    const int value = int(socketError);
    if (value >= QAbstractSocket::ConnectionRefusedError
        && value <= QAbstractSocket::UnsupportedSocketOperationError)
        return Error(ErrorType(value + 1));
    // These three break the offset: UnfinishedSocketOperationError is 11 in Qt while its code here
    // is 14, so they are mapped by name.
    switch (socketError) {
    case QAbstractSocket::UnfinishedSocketOperationError:
        return Error(ErrorUnfinishedOperation);
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        return Error(ErrorProxyAuthenticationRequired);
    case QAbstractSocket::SslHandshakeFailedError:
        return Error(ErrorHandshakeFailed);
    default:
        break;
    }
    // Qt numbers the proxy errors 14 to 18; the same offset of one gives codes 15 to 19.
    if (value >= QAbstractSocket::ProxyConnectionRefusedError
        && value <= QAbstractSocket::ProxyProtocolError)
        return Error(ErrorType(value + 1));
    // Every other value, UnknownSocketError (-1) included, ends here.
    return Error(ErrorUnknown);
}

} // namespace KelvoDriver
} // namespace Velmar
