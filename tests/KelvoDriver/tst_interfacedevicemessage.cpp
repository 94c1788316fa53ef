// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/Message.h>
#include <KelvoDriver/UserMessages/InterfaceDeviceMessage.h>

#include <QTest>

using namespace Velmar::KelvoDriver;
using namespace Velmar::KelvoDriver::UserMessages;

class tst_InterfaceDeviceMessage : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void clock_data();
    void clock();
    void timeZoneEncoding_data();
    void timeZoneEncoding();
    void copyKeepsEveryField();
};

// Each row gives a frame, whether it parses, the one text field it should fill and the uptime in
// seconds; for rows that fail to parse, the text and uptime columns go unused.
void tst_InterfaceDeviceMessage::read_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("uptime");

    QTest::newRow("IP") << "*#13**10*192*168*1*35##" << true << "192.168.1.35" << 0;
    QTest::newRow("IP with a byte too large") << "*#13**10*192*168*1*256##" << false << "" << 0;
    QTest::newRow("IP short") << "*#13**10*192*168*1##" << false << "" << 0;
    QTest::newRow("net mask") << "*#13**11*255*255*255*0##" << true << "255.255.255.0" << 0;
    // The six MAC values are written as two-digit uppercase hex pairs, so 80 becomes 50 and 171
    // becomes AB.
    QTest::newRow("MAC") << "*#13**12*0*3*80*1*171*255##" << true << "00:03:50:01:AB:FF" << 0;
    QTest::newRow("MAC with a byte too large") << "*#13**12*0*3*80*1*171*256##" << false << "" << 0;
    QTest::newRow("MAC not numbers") << "*#13**12*0*3*80*1*ab*1##" << false << "" << 0;
    QTest::newRow("firmware") << "*#13**16*1*2*13##" << true << "1.2.13" << 0;
    QTest::newRow("firmware with four numbers") << "*#13**16*1*2*13*1##" << false << "" << 0;
    // The four values read as days, hours, minutes and seconds: 1 * 86400 + 2 * 3600 + 3 * 60 + 4
    // = 93784.
    QTest::newRow("uptime") << "*#13**19*1*2*3*4##" << true << "" << 93784;
    // 30000 days is 2,592,000,000 seconds, past the largest int (2,147,483,647), so the frame is
    // rejected instead of wrapping.
    QTest::newRow("uptime overflowing") << "*#13**19*30000*0*0*0##" << false << "" << 0;
    QTest::newRow("model") << "*#13**15*13##" << true << "Quill" << 0;
    // An unknown model number still parses but leaves the model name empty.
    QTest::newRow("unknown model") << "*#13**15*99##" << true << "" << 0;
    // The values are character codes, one per character of the description; a frame with no values
    // after the dimension is rejected.
    QTest::newRow("description") << "*#13**27*71*87*49##" << true << "GW1" << 0;
    QTest::newRow("description without text") << "*#13**27##" << false << "" << 0;
    QTest::newRow("unknown dimension") << "*#13**99*1##" << false << "" << 0;
    QTest::newRow("other system") << "*#1**10*192*168*1*35##" << false << "" << 0;
}

void tst_InterfaceDeviceMessage::read()
{
    QFETCH(QString, frame);
    QFETCH(bool, valid);
    QFETCH(QString, text);
    const InterfaceDeviceMessage message{Message(frame)};
    QCOMPARE(message.valid, valid);
    if (!valid)
        return;
    // Each frame fills at most one of these text fields, so the joined string equals the expected
    // text only if the other five stay empty.
    const QString texts = message.ipAddress + message.netMask + message.macAddress
                          + message.firmware + message.deviceTypeName + message.description;
    QCOMPARE(texts, text);
    QTEST(message.uptime, "uptime");
}

// Date and time rows; a null QDate or QTime marks the part that a frame does not carry.
void tst_InterfaceDeviceMessage::clock_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("timeZone");

    QTest::newRow("time") << "*#13**0*8*5*9*1##" << true << QDate() << QTime(8, 5, 9) << 1;
    // Zone code 1 reads as +1, while 103 reads as -3 and 102 below reads as -2.
    QTest::newRow("time zone -3") << "*#13**0*8*5*9*103##" << true << QDate() << QTime(8, 5, 9)
                                  << -3;
    QTest::newRow("hour 25") << "*#13**0*25*5*9*1##" << false << QDate() << QTime() << 0;
    QTest::newRow("date") << "*#13**1*0*17*3*2024##" << true << QDate(2024, 3, 17) << QTime() << 0;
    // 2024 has no 31 February, so the invalid date fails the whole frame.
    QTest::newRow("31 February") << "*#13**1*0*31*2*2024##" << false << QDate() << QTime() << 0;
    QTest::newRow("date and time")
        << "*#13**22*8*5*9*102*0*17*3*2024##" << true << QDate(2024, 3, 17) << QTime(8, 5, 9) << -2;
    // The combined frame needs all eight values; with seven it is rejected.
    QTest::newRow("date and time short")
        << "*#13**22*8*5*9*102*0*17*3##" << false << QDate() << QTime() << 0;
}

void tst_InterfaceDeviceMessage::clock()
{
    QFETCH(QString, frame);
    QFETCH(bool, valid);
    const InterfaceDeviceMessage message{Message(frame)};
    QCOMPARE(message.valid, valid);
    if (!valid)
        return;
    QTEST(message.date, "date");
    QTEST(message.time, "time");
    QTEST(message.timeZone, "timeZone");
}

// Zones from 0 to 12 are sent as they are, zones from -1 to -11 as 100 plus the hours (-11 gives
// 111), and hours outside those ranges, such as 13 or -12, as 0.
void tst_InterfaceDeviceMessage::timeZoneEncoding_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("code");

    QTest::newRow("0") << 0 << 0;
    QTest::newRow("12") << 12 << 12;
    QTest::newRow("13") << 13 << 0;
    QTest::newRow("-1") << -1 << 101;
    QTest::newRow("-11") << -11 << 111;
    QTest::newRow("-12") << -12 << 0;
}

void tst_InterfaceDeviceMessage::timeZoneEncoding()
{
    QFETCH(int, hours);
    QFETCH(int, code);
    QCOMPARE(InterfaceDeviceMessage::encodeTimeZone(hours), code);

    // What is sent comes back as the same zone.
    const Message sent = InterfaceDeviceMessage::createMessage(Message::ServerCommandTime, QDate(),
                                                               QTime(1, 2, 3), hours);
    // The time command is read back from its own text; a zone that encodes to 0 reads back as 0
    // instead of the hours that were sent.
    const InterfaceDeviceMessage read{Message(sent.text)};
    QVERIFY(read.valid);
    QCOMPARE(read.timeZone, code == 0 ? 0 : hours);
}

// Assigning a message over a copy must replace every field, so the date set by the first frame
// does not survive a frame that carries no date.
void tst_InterfaceDeviceMessage::copyKeepsEveryField()
{
    const InterfaceDeviceMessage date{Message(QStringLiteral("*#13**22*8*5*9*102*0*17*3*2024##"))};
    InterfaceDeviceMessage copy(date);
    QCOMPARE(copy.date, date.date);
    QCOMPARE(copy.time, date.time);
    QCOMPARE(copy.dimension, KelvoEnums::DimensionInterfaceDeviceDateTime);
    copy = InterfaceDeviceMessage{Message(QStringLiteral("*#13**12*0*3*80*1*171*255##"))};
    QCOMPARE(copy.macAddress, QStringLiteral("00:03:50:01:AB:FF"));
    QVERIFY(!copy.date.isValid());
}

QTEST_GUILESS_MAIN(tst_InterfaceDeviceMessage)
#include "tst_interfacedevicemessage.moc"
