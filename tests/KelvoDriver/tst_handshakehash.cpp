// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/HandshakeHash.h>
#include <KelvoDriver/HexStringConverter.h>

#include <QTest>

using Velmar::KelvoDriver::HandshakeHash;
using Velmar::KelvoDriver::HexStringConverter;

// Checks the algorithm choice, the seeded random, the key and the proof computation of
// HandshakeHash.
class tst_HandshakeHash : public QObject
{
    Q_OBJECT

private slots:
    // A default hash uses SHA-256; the random size follows the digest length, 32 bytes for SHA-256
    // and 20 for SHA-1.
    void algorithmAndSizes()
    {
        HandshakeHash hash;
        QCOMPARE(hash.algorithm(), QCryptographicHash::Sha256);
        QCOMPARE(hash.randomSize(), 32);
        hash.setSha256(false);
        QCOMPARE(hash.algorithm(), QCryptographicHash::Sha1);
        QCOMPARE(hash.randomSize(), 20);
        // The argument of generateRandom is a seed, not a size: 7 still gives 20 bytes under
        // SHA-1.
        QCOMPARE(hash.generateRandom(7).size(), 20);
        QCOMPARE(HandshakeHash(true).generateRandom(7).size(), 32);
    }

    void randomFollowsTheSeededGenerator()
    {
        const HandshakeHash hash(true);
        const QByteArray random = hash.generateRandom(43210);
        // The same seed gives the same bytes and a different seed gives different bytes.
        QCOMPARE(hash.generateRandom(43210), random);
        QVERIFY(hash.generateRandom(43211) != random);

        // Peers that replay a handshake recompute the random from the seed with Qt's generator.
        QByteArray expected;
        // The deprecated qsrand and qrand are used on purpose, so their deprecation warnings are
        // silenced around this block only.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        qsrand(43210);
        // Each byte is the low eight bits of one qrand() call, 32 calls for the 32 bytes of
        // SHA-256.
        for (int i = 0; i < 32; ++i)
            expected += char(qrand() & 0xff);
        QT_WARNING_POP
        QCOMPARE(random, expected);
    }

    void key_data()
    {
        QTest::addColumn<bool>("sha256");
        QTest::addColumn<QByteArray>("key");
        // The expected keys are hex text of 40 and 64 characters, twice the SHA-1 and SHA-256
        // digest sizes.
        QTest::newRow("sha-1") << false << QByteArray("8cb2237d0679ca88db6464eac60da96345513964");
        QTest::newRow("sha-256") << true
                                 << QByteArray("5994471abb01112afcc18159f6cc74b4f511b99806da59b3"
                                               "caf5a9c173cacfc5");
    }

    void key()
    {
        QFETCH(bool, sha256);
        QFETCH(QByteArray, key);
        HandshakeHash hash(sha256);
        hash.setKey(QStringLiteral("12345"));
        QCOMPARE(hash.key(), key);
        // clear() empties the key as well as the data.
        hash.clear();
        QVERIFY(hash.key().isEmpty());
    }

    void proofs_data()
    {
        QTest::addColumn<bool>("sha256");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("gatewayRandom");
        QTest::addColumn<QString>("clientRandom");
        QTest::addColumn<QString>("clientProof");
        QTest::addColumn<QString>("gatewayProof");
        QTest::newRow("sha-256") << true << "12345" << QString("a1").repeated(32)
                                 << QString("0f").repeated(32)
                                 << "3cdae9a62d9613457b166575cdd36b64c551b1cdbda9cab563801ac974907e66"
                                 << "deabb6cd85cab8b03fc3f8a6147cda0d9c558807c8e44912721c6e94ac93c079";
        // This row has no gateway proof, so proofs() stops after the client proof; the password is
        // non-ASCII.
        QTest::newRow("sha-1, non-ASCII password")
            << false << QString::fromUtf8("p\xc3\xa4ssword") << QString("a1").repeated(20)
            << QString("0f").repeated(20) << "7b3a6e43e9214bcf0c7c0a0c597ca8d9f455d0ee"
            << QString();
    }

    void proofs()
    {
        QFETCH(bool, sha256);
        QFETCH(QString, password);
        QFETCH(QString, gatewayRandom);
        QFETCH(QString, clientRandom);
        QFETCH(QString, clientProof);
        QFETCH(QString, gatewayProof);

        // The client proof depends on the key and the four pieces in this order: gateway random,
        // client random and the two fixed strings.
        HandshakeHash hash(sha256);
        hash.setKey(password);
        hash.addData(gatewayRandom);
        hash.addData(clientRandom);
        hash.addData(QStringLiteral("736F70653E"));
        hash.addData(QStringLiteral("636F70653E"));
        QCOMPARE(HexStringConverter::HexToHexString(hash.result()), clientProof);

        if (gatewayProof.isEmpty())
            return;
        // clearData() drops the added data but keeps the key, so the gateway proof is computed
        // with the same key.
        hash.clearData();
        QVERIFY(!hash.key().isEmpty());
        // The randoms are added as UTF-8 bytes here, which matches adding them as text, as
        // textIsAddedAsUtf8 shows.
        hash.addData(gatewayRandom.toUtf8());
        hash.addData(clientRandom.toUtf8());
        QCOMPARE(HexStringConverter::HexToHexString(hash.result()), gatewayProof);
    }

    void textIsAddedAsUtf8()
    {
        HandshakeHash hash;
        hash.addData(QString::fromUtf8("\xc3\xa9"));
        // A text of one character is stored as its two UTF-8 bytes.
        QCOMPARE(hash.data(), QByteArray("\xc3\xa9"));
    }
};

QTEST_GUILESS_MAIN(tst_HandshakeHash)
#include "tst_handshakehash.moc"
