// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/Error.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

using Velmar::KelvoDriver::Error;

namespace {

// Stands for a catalogue of another language: every text of the error context in capitals.
class UpperCaseTranslator : public QTranslator
{
public:
    // Reporting false here makes the catalogue count as holding translations even though no file
    // was loaded into it.
    bool isEmpty() const override { return false; }
    // Only the Error context is answered, with the source text in capitals; any other context gets
    // a null string, which leaves its text to the next translator or to the source text, and the
    // disambiguation and plural count are ignored.
    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override
    {
        if (qstrcmp(context, "Error") != 0)
            return QString();
        return QString::fromUtf8(sourceText).toUpper();
    }
};

} // namespace

// Checks the texts, equality, translation, socket-error mapping and meta-type registration of
// Error.
class tst_Error : public QObject
{
    Q_OBJECT

private slots:
    // A default Error has type ErrorNone but reports the same generic unknown texts that the
    // "none" row of texts_data expects for code 0.
    void defaultIsNone()
    {
        const Error error;
        QCOMPARE(error.errorType(), Error::ErrorNone);
        QCOMPARE(error.errorMessage(), QStringLiteral("Unknown error!"));
        QCOMPARE(error.errorDescription(), QStringLiteral("An unidentified error occurred."));
    }

    // A detail is appended to the message after a newline, while the description stays the fixed
    // text of the type.
    void detailIsASecondLine()
    {
        const QString detail = QStringLiteral("The gateway asked for the HMAC method.");
        const Error error(Error::ErrorHandshakeFailed, detail);
        QCOMPARE(error.errorType(), Error::ErrorHandshakeFailed);
        QCOMPARE(error.detail(), detail);
        QCOMPARE(error.errorMessage(), QStringLiteral("Handshake has failed!\n") + detail);
        QCOMPARE(error.errorDescription(),
                 QStringLiteral("The handshake failed, so the connection was closed."));
        // Equality looks at the detail as well as the type, so the same type without a detail is a
        // different error.
        QVERIFY(error != Error(Error::ErrorHandshakeFailed));
        // With no detail given the detail is a null string, not just an empty one.
        QCOMPARE(Error(Error::ErrorHandshakeFailed).detail(), QString());
    }

    void translatableDetailFollowsTheLanguage()
    {
        // Made before the language changes, read after it: the detail is read in the new one.
        const Error error = Error::translatable(Error::ErrorTimeout, "No acknowledge for %1 within %2 s",
                                                {QStringLiteral("*1*%2*21##"), QStringLiteral("25")});
        // The first argument carries a literal "%2", and even in the untranslated text it is not
        // taken as a placeholder for the second argument.
        QCOMPARE(error.detail(), QStringLiteral("No acknowledge for *1*%2*21## within 25 s"));
        QCOMPARE(error.errorMessage(),
                 QStringLiteral("The operation timed out!\nNo acknowledge for *1*%2*21## within 25 s"));

        UpperCaseTranslator translator;
        // The return value is checked so that a refused installation fails here instead of showing
        // up as a wrong text below.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        // The frame is filled in once, after translation: its "%2" stays as it is.
        QCOMPARE(error.detail(), QStringLiteral("NO ACKNOWLEDGE FOR *1*%2*21## WITHIN 25 S"));
        // Once the translator is gone the detail is back in the source language, so the detail is
        // rendered on each call and not kept from the translated read.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(error.detail(), QStringLiteral("No acknowledge for *1*%2*21## within 25 s"));

        // Two translatable errors with the same type, frame and arguments are equal; a changed
        // argument, or the plain type with no detail, makes them unequal.
        QVERIFY(error == Error::translatable(Error::ErrorTimeout, "No acknowledge for %1 within %2 s",
                                             {QStringLiteral("*1*%2*21##"), QStringLiteral("25")}));
        QVERIFY(error != Error::translatable(Error::ErrorTimeout, "No acknowledge for %1 within %2 s",
                                             {QStringLiteral("*1*0*21##"), QStringLiteral("25")}));
        QVERIFY(error != Error(Error::ErrorTimeout));
        // A null frame gives a null detail rather than failing.
        QCOMPARE(Error::translatable(Error::ErrorAccess, nullptr).detail(), QString());
    }

    // Codes 1 to 19 each have their own message and description; 0, 20, the out-of-range 77 and
    // the negative -1 all fall back to the unknown texts.
    void texts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("description");
        QTest::newRow("refused") << 1 << "Connection was refused!"
                                 << "The connection was refused by the peer (or timed out).";
        QTest::newRow("closed") << 2 << "Connection was closed!"
                                << "The remote host closed the connection.";
        QTest::newRow("host") << 3 << "The host was not found!"
                              << "The host address was not found.";
        QTest::newRow("access") << 4 << "Access error!"
                                << "The operation failed because the application lacked the "
                                   "required privileges.";
        QTest::newRow("resource") << 5 << "Not enough system resources!"
                                  << "The local system ran out of resources";
        QTest::newRow("timeout") << 6 << "The operation timed out!" << "The operation timed out.";
        QTest::newRow("datagram") << 7 << "The datagram is too large!"
                                  << "The datagram was larger than the operating system's limit.";
        QTest::newRow("network") << 8 << "Network error!" << "An error occurred with the network.";
        QTest::newRow("in use") << 9 << "The address is in use!"
                                << "The address specified is already in use and was set to be "
                                   "exclusive.";
        QTest::newRow("not available") << 10 << "The address is not available!"
                                       << "The address specified does not belong to the host.";
        QTest::newRow("unsupported") << 11 << "The operation is not supported!"
                                     << "The requested operation is not supported by the local "
                                        "operating system.";
        QTest::newRow("proxy auth") << 12 << "The proxy requires authentication!"
                                    << "The communication is using a proxy, and the proxy "
                                       "requires authentication.";
        QTest::newRow("handshake") << 13 << "Handshake has failed!"
                                   << "The handshake failed, so the connection was closed.";
        QTest::newRow("unfinished") << 14 << "The previous operation is not finished!"
                                    << "The last operation attempted has not finished yet (still "
                                       "in progress in the background).";
        QTest::newRow("proxy refused") << 15 << "The proxy connection was denied!"
                                       << "Could not contact the proxy server because the "
                                          "connection to that server was denied.";
        QTest::newRow("proxy closed") << 16 << "The connection to the proxy was closed!"
                                      << "The connection to the proxy server was closed "
                                         "unexpectedly (before the connection to the final peer "
                                         "was established).";
        QTest::newRow("proxy timeout") << 17 << "The connection to the proxy timed out!"
                                       << "The connection to the proxy server timed out or the "
                                          "proxy server stopped responding in the "
                                          "authentication phase.";
        QTest::newRow("proxy not found") << 18 << "The proxy was not found!"
                                         << "The proxy address was not found.";
        QTest::newRow("proxy protocol") << 19 << "Protocol error!"
                                        << "The connection negotiation with the proxy server "
                                           "because the response from the proxy server could "
                                           "not be understood.";
        // Code 0 is ErrorNone, and it shares the unknown texts, as defaultIsNone also shows.
        QTest::newRow("none") << 0 << "Unknown error!" << "An unidentified error occurred.";
        QTest::newRow("unknown") << 20 << "Unknown error!" << "An unidentified error occurred.";
        QTest::newRow("out of range") << 77 << "Unknown error!" << "An unidentified error occurred.";
        QTest::newRow("negative") << -1 << "Unknown error!" << "An unidentified error occurred.";
    }

    void texts()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, description);
        // Any int is cast to the enum, including values with no enumerator, such as 77 or -1.
        const Error error(static_cast<Error::ErrorType>(code));
        // The type reads back exactly as given, so 77 stays 77 and is not folded into
        // ErrorUnknown; only the texts fall back.
        QCOMPARE(int(error.errorType()), code);
        QCOMPARE(error.errorMessage(), message);
        QCOMPARE(error.errorDescription(), description);
    }

    // Socket errors with a counterpart keep their meaning; TemporaryError, OperationError and
    // values outside the enum all become ErrorUnknown.
    void fromSocketError_data()
    {
        QTest::addColumn<int>("socketError");
        QTest::addColumn<Error::ErrorType>("expected");
        QTest::newRow("unknown") << int(QAbstractSocket::UnknownSocketError) << Error::ErrorUnknown;
        QTest::newRow("refused") << int(QAbstractSocket::ConnectionRefusedError)
                                 << Error::ErrorConnectionRefused;
        QTest::newRow("closed") << int(QAbstractSocket::RemoteHostClosedError)
                                << Error::ErrorRemoteHostClosed;
        QTest::newRow("timeout") << int(QAbstractSocket::SocketTimeoutError) << Error::ErrorTimeout;
        QTest::newRow("unsupported") << int(QAbstractSocket::UnsupportedSocketOperationError)
                                     << Error::ErrorUnsupportedOperation;
        QTest::newRow("unfinished") << int(QAbstractSocket::UnfinishedSocketOperationError)
                                    << Error::ErrorUnfinishedOperation;
        QTest::newRow("proxy auth") << int(QAbstractSocket::ProxyAuthenticationRequiredError)
                                    << Error::ErrorProxyAuthenticationRequired;
        QTest::newRow("ssl handshake") << int(QAbstractSocket::SslHandshakeFailedError)
                                       << Error::ErrorHandshakeFailed;
        QTest::newRow("proxy refused") << int(QAbstractSocket::ProxyConnectionRefusedError)
                                       << Error::ErrorProxyConnectionRefused;
        QTest::newRow("proxy protocol") << int(QAbstractSocket::ProxyProtocolError)
                                        << Error::ErrorProxyProtocol;
        QTest::newRow("temporary") << int(QAbstractSocket::TemporaryError) << Error::ErrorUnknown;
        QTest::newRow("operation") << int(QAbstractSocket::OperationError) << Error::ErrorUnknown;
        // Unlike the Error constructor in texts(), fromSocketError does not pass an unknown value
        // through: 1000 and -2 both come out as ErrorUnknown.
        QTest::newRow("later addition") << 1000 << Error::ErrorUnknown;
        QTest::newRow("below range") << -2 << Error::ErrorUnknown;
    }

    void fromSocketError()
    {
        QFETCH(int, socketError);
        QFETCH(Error::ErrorType, expected);
        // The int column is cast back to the socket enum, so out-of-range values reach
        // fromSocketError unchanged.
        QCOMPARE(Error::fromSocketError(QAbstractSocket::SocketError(socketError)).errorType(),
                 expected);
    }

    void travelsThroughQueuedSignals()
    {
        // Listeners may sit behind queued connections: the type must be known by the
        // unqualified name the signals declare.
        QVERIFY(QMetaType::type("Error") != QMetaType::UnknownType);
        // The id found by the unqualified name equals qMetaTypeId<Error>(), so "Error" names the
        // same registration and not a second type.
        QCOMPARE(QMetaType::type("Error"), qMetaTypeId<Error>());

        // A QVariant round trip keeps the type, which is what a queued connection relies on when
        // it copies the argument.
        const QVariant value = QVariant::fromValue(Error(Error::ErrorAccess));
        QCOMPARE(value.value<Error>().errorType(), Error::ErrorAccess);
    }
};

// The slots run under a QCoreApplication without a GUI; installing a translator needs that
// application instance.
QTEST_GUILESS_MAIN(tst_Error)
#include "tst_error.moc"
