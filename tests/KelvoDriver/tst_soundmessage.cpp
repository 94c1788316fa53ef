// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/Message.h>
#include <KelvoDriver/UserMessages/SoundMessage.h>

#include <QTest>

using namespace Velmar::KelvoDriver;
using namespace Velmar::KelvoDriver::UserMessages;

// Checks how SoundMessage reads received frames and what frames its static builders write.
class tst_SoundMessage : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void rdsText();
    void activeAmbients();
    void builders_data();
    void builders();
};

void tst_SoundMessage::read_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("trackStation");
    QTest::addColumn<QList<int>>("frequency"); // frequency1, frequency2, channel
    QTest::addColumn<bool>("statusOn");

    // Rows with no frequency expect frequency1 to read 1, and frequency2 and channel to read -1.
    const QList<int> noFrequency{1, -1, -1};
    // The "off" and "on" frames are the ones the switch builders produce below, so reading and
    // building are checked against each other.
    QTest::newRow("off") << "*22*0#4#2*3#2#5##" << true << 2 << -1 << -1 << -1 << noFrequency
                         << false;
    QTest::newRow("on") << "*22*34#4#2*3#2#5##" << true << 1 << -1 << -1 << -1 << noFrequency
                        << false;
    QTest::newRow("current source")
        << "*22*2#4#3*3#2#5##" << true << 0 << -1 << 3 << -1 << noFrequency << false;
    // Without the third address part, source stays -1 while the message is still valid.
    QTest::newRow("current source short")
        << "*22*2#4*3#2#5##" << true << 0 << -1 << -1 << -1 << noFrequency << false;
    QTest::newRow("volume") << "*#22*3#2#5*1*17##" << true << 0 << 17 << -1 << -1 << noFrequency
                            << false;
    // A dimension whose value is missing makes the whole message invalid, as in the short
    // frequency and status rows.
    QTest::newRow("volume without value")
        << "*#22*3#2#5*1##" << false << 0 << -1 << -1 << -1 << noFrequency << false;
    QTest::newRow("frequency") << "*#22*2#3*5*1*10150##" << true << 0 << -1 << -1 << -1
                               << QList<int>{1, 10150, -1} << false;
    QTest::newRow("frequency short")
        << "*#22*2#3*5*1##" << false << 0 << -1 << -1 << -1 << noFrequency << false;
    // The frequency-and-channel dimension carries three values that fill all three fields.
    QTest::newRow("frequency and channel") << "*#22*2#3*11*1*10150*4##" << true << 0 << -1 << -1
                                           << -1 << QList<int>{1, 10150, 4} << false;
    QTest::newRow("track") << "*#22*2#3*6*12##" << true << 0 << -1 << -1 << 12 << noFrequency
                           << false;
    // A status reply also sets state: on gives 1 and off gives 2, the same values as the on and
    // off command rows.
    QTest::newRow("status on") << "*#22*3#2#5*12*1##" << true << 1 << -1 << -1 << -1 << noFrequency
                               << true;
    QTest::newRow("status off") << "*#22*3#2#5*12*0##" << true << 2 << -1 << -1 << -1 << noFrequency
                                << false;
    QTest::newRow("status without value")
        << "*#22*3#2#5*12##" << false << 0 << -1 << -1 << -1 << noFrequency << false;
    // A frame from another system is rejected.
    QTest::newRow("lighting") << "*1*1*21##" << false << 0 << -1 << -1 << -1 << noFrequency
                              << false;
}

// Fields are compared only for valid messages, because an invalid one leaves them unchecked.
void tst_SoundMessage::read()
{
    QFETCH(QString, frame);
    QFETCH(bool, valid);
    QFETCH(QList<int>, frequency);
    const SoundMessage message{Message(frame)};
    QCOMPARE(message.valid, valid);
    if (!valid)
        return;
    QTEST(int(message.state), "state");
    QTEST(message.volume, "volume");
    QTEST(message.source, "source");
    QTEST(message.trackStation, "trackStation");
    // The three fields are compared as one list, so a mismatch shows all three.
    QCOMPARE((QList<int>{message.frequency1, message.frequency2, message.channel}), frequency);
    QTEST(message.statusOn, "statusOn");
}

void tst_SoundMessage::rdsText()
{
    // Each value becomes one character: the first five give "RADIO", and 0 and 99999 each give
    // U+FFFD.
    const SoundMessage message{Message(QStringLiteral("*#22*2#3*10*82*65*68*73*79*0*99999##"))};
    QVERIFY(message.valid);
    QCOMPARE(message.rdsText, QStringLiteral("RADIO") + QChar(QChar::ReplacementCharacter)
                                  + QChar(QChar::ReplacementCharacter));
}

void tst_SoundMessage::activeAmbients()
{
    // Every value after the dimension is kept, in order.
    const SoundMessage message{Message(QStringLiteral("*#22*2#3*13*1*4*7##"))};
    QVERIFY(message.valid);
    QCOMPARE(message.activeAmbients, (QList<int>{1, 4, 7}));
}

void tst_SoundMessage::builders_data()
{
    QTest::addColumn<Message>("message");
    QTest::addColumn<QString>("frame");

    const QString amplifier = QStringLiteral("3#2#5");
    QTest::newRow("switch on") << SoundMessage::createSwitchAmplifierMessage(amplifier, true, 2)
                               << "*22*34#4#2*3#2#5##";
    QTest::newRow("switch off") << SoundMessage::createSwitchAmplifierMessage(amplifier, false, 2)
                                << "*22*0#4#2*3#2#5##";
    QTest::newRow("volume") << SoundMessage::createSetAmplifierVolumeMessage(amplifier, 20)
                            << "*#22*3#2#5*#1*20##";
    QTest::newRow("area source") << SoundMessage::createSetAreaSourceMessage(amplifier, 2, 3)
                                 << "*22*35#4#2#3*3#2#5##";
    // The bool chooses between two requests for the same zone: true writes dimension 13 and false
    // writes 12.
    QTest::newRow("active areas") << SoundMessage::createActiveAmbRequestMessage("2#3", true)
                                  << "*#22*2#3*13##";
    QTest::newRow("status") << SoundMessage::createActiveAmbRequestMessage("2#3", false)
                            << "*#22*2#3*12##";
    QTest::newRow("track") << SoundMessage::createTrackStationRequestMessage("2#3")
                           << "*#22*2#3*6##";
    QTest::newRow("volume request")
        << SoundMessage::createVolumeRequestMessage(amplifier) << "*#22*3#2#5*1##";
    QTest::newRow("amplifier status")
        << SoundMessage::createAmplifierStatusRequestMessage(amplifier) << "*#22*3#2#5##";
    QTest::newRow("RDS") << SoundMessage::createRdsRequestMessage("2#3") << "*22*31*2#3##";
    QTest::newRow("next station") << SoundMessage::createNextStationMessage("2#3") << "*22*9*2#3##";
    QTest::newRow("previous station")
        << SoundMessage::createPrevStationMessage("2#3") << "*22*10*2#3##";
    QTest::newRow("next track") << SoundMessage::createNextTrackMessage("2#3") << "*22*11*2#3##";
    QTest::newRow("previous track")
        << SoundMessage::createPrevTrackMessage("2#3") << "*22*12*2#3##";
    // A negative volume or source gives an invalid message with empty text.
    QTest::newRow("negative volume")
        << SoundMessage::createSetAmplifierVolumeMessage(amplifier, -1) << "";
    QTest::newRow("negative source")
        << SoundMessage::createSetAreaSourceMessage(amplifier, 2, -3) << "";
}

void tst_SoundMessage::builders()
{
    QFETCH(Message, message);
    QFETCH(QString, frame);
    // valid must hold exactly when the row expects a frame.
    QCOMPARE(message.valid, !frame.isEmpty());
    QCOMPARE(message.text, frame);
}

QTEST_GUILESS_MAIN(tst_SoundMessage)
#include "tst_soundmessage.moc"
