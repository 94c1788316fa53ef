// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/IntegerReader.h>
#include <KelvoDriver/Message.h>

#include <QSignalSpy>
#include <QTest>
#include <QVariant>

using namespace Velmar::KelvoDriver;
using Velmar::Utilities::Value;

namespace {

// Emits a Message, to check that it travels through signals and QSignalSpy.
class Sender : public QObject
{
    Q_OBJECT

signals:
    void messageReceived(const Velmar::KelvoDriver::Message& message);
};

// Builds a string of the given length by cycling the characters '0' to '9', so 12 gives
// "012345678901"; the handshake rows change only its length, expecting MessageHMACHandshake for 80
// and 128 and MessageError for 127.
QString hmacBody(int digits)
{
    QString body;
    // Taking i % 10 keeps every character within '0'..'9', however long the body is, so the body
    // always stays all digits.
    for (int i = 0; i < digits; ++i)
        body += QChar(QLatin1Char('0' + i % 10));
    return body;
}

} // namespace

// QTest runs each private slot as a test, and a slot named X_data supplies the rows that X reads
// back with QFETCH, one run per row.
class tst_Message : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void beautify_data();
    void beautify();
    void parse_data();
    void parse();
    void regenerateParsedFrame_data();
    void regenerateParsedFrame();
    void buildFromFields_data();
    void buildFromFields();
    void parameters_data();
    void parameters();
    void setParameterMinWidth_data();
    void setParameterMinWidth();
    void setCommandMinWidth();
    void minWidthKeepsFramesWithoutFieldForm_data();
    void minWidthKeepsFramesWithoutFieldForm();
    void equality();
    void frameBuilders();
    void travelsInSignalsAndVariants();
    void integerReaderAgreesWithQt_data();
    void integerReaderAgreesWithQt();
};

// A default-constructed Message is expected to equal the shared Message::Empty: it is empty and
// not valid, every enum is at its None or Error value, and it has high priority.
void tst_Message::defaults()
{
    const Message message;
    QVERIFY(message.empty);
    QVERIFY(!message.valid);
    QCOMPARE(message.messageType, KelvoEnums::MessageError);
    QCOMPARE(message.systemType, KelvoEnums::SystemNone);
    QCOMPARE(message.commandType, KelvoEnums::CommandNone);
    QCOMPARE(message.dimensionType, KelvoEnums::DimensionNone);
    // 3 is also the value authMode keeps after parsing whenever no known algorithm offer was read;
    // only "*98*1##" and "*98*2##" change it, to 1 and 2.
    QCOMPARE(message.authMode, 3);
    QCOMPARE(message.priority, Message::PriorityHigh);
    QVERIFY(message.text.isEmpty());
    QVERIFY(message == Message::Empty);
}

// Surrounding white space is trimmed and the end is completed to "##", whether one or both hashes
// are missing; nothing is added at the start or removed inside.
void tst_Message::beautify_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalised");

    QTest::newRow("complete") << "*1*1*21##"
                              << "*1*1*21##";
    QTest::newRow("no end") << "*1*1*21"
                            << "*1*1*21##";
    QTest::newRow("half end") << "*1*1*21#"
                              << "*1*1*21##";
    QTest::newRow("white space") << " \t*#*1## \n"
                                 << "*#*1##";
    QTest::newRow("no start is not added") << "1*1*21"
                                           << "1*1*21##";
    // Empty and blank input still become "##", so normalising never yields an empty text; this
    // matches Message(QString()) comparing unequal to Message::Empty in equality.
    QTest::newRow("empty") << ""
                           << "##";
    QTest::newRow("blank") << "   "
                           << "##";
    QTest::newRow("inner space kept") << "*1*1 *21"
                                      << "*1*1 *21##";
}

void tst_Message::beautify()
{
    QFETCH(QString, typed);
    QFETCH(QString, normalised);
    // beautifyMessage, the copying constructor and the moving constructor with a priority must all
    // normalise in the same way.
    QCOMPARE(Message().beautifyMessage(typed), normalised);
    QCOMPARE(Message(typed).text, normalised);
    // A copy is moved, so the rvalue constructor is exercised while the fetched value stays
    // intact.
    QString handedOver = typed;
    QCOMPARE(Message(std::move(handedOver), Message::PriorityLow).text, normalised);
}

// systemType is -1 wherever no WHO is taken: ack, nack, password, handshake, algorithm offer and
// errors. commandType is WHO * 100000 + WHAT, so "*1*1*21##" gives 100001, and dimensionType is
// WHO * 100000 + code, so "*#13**15##" gives 1300015.
void tst_Message::parse_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<KelvoEnums::MessageType>("type");
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("dimension");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<int>("dimensionParameterCount");
    QTest::addColumn<int>("authMode");

    const QStringList none;
    const QString hmac128 = hmacBody(128);
    const QString hmac80 = hmacBody(80);

    // Ack "*#*1##" and nack "*#*0##" differ only in their final digit and carry no fields.
    QTest::newRow("ack") << "*#*1##" << KelvoEnums::MessageAck << -1 << 0 << 0 << "" << none << 0
                         << 3;
    QTest::newRow("ack typed with spaces")
        << " *#*1## " << KelvoEnums::MessageAck << -1 << 0 << 0 << "" << none << 0 << 3;
    QTest::newRow("nack") << "*#*0##" << KelvoEnums::MessageNack << -1 << 0 << 0 << "" << none << 0
                          << 3;

    // Frames with no usable body are MessageError, with systemType -1 and every other field zero
    // or empty: too short, no leading star, a one-character body, or only hashes.
    QTest::newRow("too short") << "*##" << KelvoEnums::MessageError << -1 << 0 << 0 << "" << none
                               << 0 << 3;
    QTest::newRow("no leading star")
        << "1*1*21##" << KelvoEnums::MessageError << -1 << 0 << 0 << "" << none << 0 << 3;
    QTest::newRow("one-character body")
        << "*1##" << KelvoEnums::MessageError << -1 << 0 << 0 << "" << none << 0 << 3;
    QTest::newRow("one character and stars")
        << "*1***##" << KelvoEnums::MessageError << -1 << 0 << 0 << "" << none << 0 << 3;
    QTest::newRow("only hashes") << "*###" << KelvoEnums::MessageError << -1 << 0 << 0 << "" << none
                                 << 0 << 3;

    // After the leading '*', one character is skipped whatever it is, and the rest is the password
    // kept as text, so "*112345##" gives "12345". Signed values up to the 64-bit bounds are
    // accepted.
    QTest::newRow("password") << "*#12345678##" << KelvoEnums::MessagePassword << -1 << 0 << 0
                              << "12345678" << none << 0 << 3;
    QTest::newRow("password skips any first character")
        << "*112345##" << KelvoEnums::MessagePassword << -1 << 0 << 0 << "12345" << none << 0 << 3;
    QTest::newRow("password with sign")
        << "*#-42##" << KelvoEnums::MessagePassword << -1 << 0 << 0 << "-42" << none << 0 << 3;
    QTest::newRow("largest 64-bit password")
        << "*#9223372036854775807##" << KelvoEnums::MessagePassword << -1 << 0 << 0
        << "9223372036854775807" << none << 0 << 3;

    QTest::newRow("handshake of 128") << "*#" + hmac128 + "##" << KelvoEnums::MessageHMACHandshake
                                      << -1 << 0 << 0 << hmac128 << none << 0 << 3;
    QTest::newRow("handshake of 80") << "*#" + hmac80 + "##" << KelvoEnums::MessageHMACHandshake
                                     << -1 << 0 << 0 << hmac80 << none << 0 << 3;
    QTest::newRow("handshake of 127") << "*#" + hmacBody(127) + "##" << KelvoEnums::MessageError
                                      << -1 << 0 << 0 << "" << none << 0 << 3;
    // Twenty digits overflow 64 bits and are neither 80 nor 128 characters long, so the frame is
    // neither a password nor a handshake.
    QTest::newRow("too long for a password, wrong length")
        << "*#92233720368547758070##" << KelvoEnums::MessageError << -1 << 0 << 0 << "" << none << 0
        << 3;

    // "*98*N##" is an algorithm offer even for an unknown N, which leaves authMode at 3; other
    // two-token frames such as "*97*2##" and "*99*0##" are errors.
    QTest::newRow("algorithm SHA-1")
        << "*98*1##" << KelvoEnums::MessageAuthAlgorithm << -1 << 0 << 0 << "" << none << 0 << 1;
    QTest::newRow("algorithm SHA-256")
        << "*98*2##" << KelvoEnums::MessageAuthAlgorithm << -1 << 0 << 0 << "" << none << 0 << 2;
    QTest::newRow("algorithm unknown")
        << "*98*5##" << KelvoEnums::MessageAuthAlgorithm << -1 << 0 << 0 << "" << none << 0 << 3;
    QTest::newRow("two tokens, not an offer")
        << "*97*2##" << KelvoEnums::MessageError << -1 << 0 << 0 << "" << none << 0 << 3;
    QTest::newRow("connection opening frame")
        << "*99*0##" << KelvoEnums::MessageError << -1 << 0 << 0 << "" << none << 0 << 3;

    // Standard frames need exactly the three tokens WHO*WHAT*WHERE. A '#' after WHAT starts
    // parameters ("1#300#50" gives "300" and "50", and "1##5" keeps an empty first one), while a
    // '#' inside WHERE stays part of WHERE.
    QTest::newRow("standard") << "*1*1*21##" << KelvoEnums::MessageStandard << 1 << 100001 << 0
                              << "21" << none << 0 << 3;
    QTest::newRow("standard typed without end")
        << "*1*1*21" << KelvoEnums::MessageStandard << 1 << 100001 << 0 << "21" << none << 0 << 3;
    QTest::newRow("standard with parameters")
        << "*1*1#300#50*21##" << KelvoEnums::MessageStandard << 1 << 100001 << 0 << "21"
        << QStringList{"300", "50"} << 0 << 3;
    QTest::newRow("standard keeps empty parameters")
        << "*1*1##5*21##" << KelvoEnums::MessageStandard << 1 << 100001 << 0 << "21"
        << QStringList{"", "5"} << 0 << 3;
    QTest::newRow("standard with bus level") << "*2*1*1234#4#01##" << KelvoEnums::MessageStandard
                                             << 2 << 200001 << 0 << "1234#4#01" << none << 0 << 3;
    QTest::newRow("scenario system")
        << "*0*12*05##" << KelvoEnums::MessageStandard << 0 << 12 << 0 << "05" << none << 0 << 3;
    // Non-numeric WHO and WHAT read as 0 rather than making the frame an error.
    QTest::newRow("non-numeric WHO and WHAT read as 0")
        << "*x*y*21##" << KelvoEnums::MessageStandard << 0 << 0 << 0 << "21" << none << 0 << 3;
    // A fourth, empty token or only two tokens make the frame an error.
    QTest::newRow("trailing empty token")
        << "*1*1*21*##" << KelvoEnums::MessageError << -1 << 0 << 0 << "" << none << 0 << 3;
    QTest::newRow("two tokens") << "*1*21##" << KelvoEnums::MessageError << -1 << 0 << 0 << ""
                                << none << 0 << 3;

    // "*#WHO*WHERE##" is a status request with command 0.
    QTest::newRow("status request")
        << "*#1*21##" << KelvoEnums::MessageStatusRequest << 1 << 0 << 0 << "21" << none << 0 << 3;
    // A fourth token makes a dimension request. An empty WHERE is allowed.
    QTest::newRow("dimension request, empty WHERE")
        << "*#13**15##" << KelvoEnums::MessageDimensionRequest << 13 << 0 << 1300015 << "" << none
        << 0 << 3;
    QTest::newRow("dimension answer")
        << "*#4*1*14*0225*3##" << KelvoEnums::MessageDimensionRequest << 4 << 0 << 400014 << "1"
        << QStringList{"0225", "3"} << 0 << 3;
    // A '#' after the code carries dimension parameters, counted in dimensionParameterCount and
    // placed ahead of the values, so "15#1" gives count 1 and the list "1", "0215", "1".
    QTest::newRow("dimension answer with dimension parameters")
        << "*#4*1*15#1*0215*1##" << KelvoEnums::MessageDimensionRequest << 4 << 0 << 400015 << "1"
        << QStringList{"1", "0215", "1"} << 1 << 3;
    // In a request, a value token holding '#' is split there and its empty parts are dropped:
    // "10###20" gives "10" and "20". Empty star-separated values, as in the next row, are kept as
    // "".
    QTest::newRow("dimension answer splits values at hash, dropping empty parts")
        << "*#13**22*10###20*30##" << KelvoEnums::MessageDimensionRequest << 13 << 0 << 1300022
        << "" << QStringList{"10", "20", "30"} << 0 << 3;
    QTest::newRow("dimension answer keeps empty values")
        << "*#4*1*22**0220**##" << KelvoEnums::MessageDimensionRequest << 4 << 0 << 400022 << "1"
        << QStringList{"", "0220", "", ""} << 0 << 3;
    // An empty code leaves dimensionType at WHO * 100000, here 100000.
    QTest::newRow("dimension without code") << "*#1*21*##" << KelvoEnums::MessageDimensionRequest
                                            << 1 << 0 << 100000 << "21" << none << 0 << 3;
    // A '#' right before the code marks a dimension write instead of a request.
    QTest::newRow("dimension write")
        << "*#4*1*#14*0225*3##" << KelvoEnums::MessageDimensionValue << 4 << 0 << 400014 << "1"
        << QStringList{"0225", "3"} << 0 << 3;
    // In a write, '#' inside a value is not split, so "1#2" stays one value after the dimension
    // parameter "2".
    QTest::newRow("dimension write keeps hashes in values")
        << "*#4*1*#14#2*1#2*3##" << KelvoEnums::MessageDimensionValue << 4 << 0 << 400014 << "1"
        << QStringList{"2", "1#2", "3"} << 1 << 3;

    // Numbers read as QString::toInt and toLongLong read them.
    QTest::newRow("WHO with spaces and sign") << "* +1 *1*21##" << KelvoEnums::MessageStandard << 1
                                              << 100001 << 0 << "21" << none << 0 << 3;
    // WHAT -1 gives 1 * 100000 - 1 = 99999.
    QTest::newRow("negative WHAT")
        << "*1*-1*21##" << KelvoEnums::MessageStandard << 1 << 99999 << 0 << "21" << none << 0 << 3;
    // "2147483648" fails toInt, so WHAT counts as 0 and the command is 100000.
    QTest::newRow("WHAT beyond int reads as 0")
        << "*1*2147483648*21##" << KelvoEnums::MessageStandard << 1 << 100000 << 0 << "21" << none
        << 0 << 3;
    // toInt does not accept this WHO token, so the system reads as 0 and the command is the WHAT 1
    // alone.
    QTest::newRow("other digits are no number")
        << QString::fromUtf8("*\xef\xbc\x91*1*21##") << KelvoEnums::MessageStandard << 0 << 1 << 0
        << "21" << none << 0 << 3;
    // The password text keeps surrounding spaces and a '+' exactly as typed, since toLongLong
    // accepts them; a space between digits fails.
    QTest::newRow("password with spaces")
        << "*# 42 ##" << KelvoEnums::MessagePassword << -1 << 0 << 0 << " 42 " << none << 0 << 3;
    QTest::newRow("password with plus")
        << "*#+42##" << KelvoEnums::MessagePassword << -1 << 0 << 0 << "+42" << none << 0 << 3;
    QTest::newRow("space inside is no password")
        << "*#4 2##" << KelvoEnums::MessageError << -1 << 0 << 0 << "" << none << 0 << 3;
    // The skipped character here is '*', leaving "42". With "***42##" the body instead splits into
    // an empty WHO, an empty WHAT and WHERE "42", read as a standard frame.
    QTest::newRow("password after a leading star")
        << "**42##" << KelvoEnums::MessagePassword << -1 << 0 << 0 << "42" << none << 0 << 3;
    QTest::newRow("two leading stars")
        << "***42##" << KelvoEnums::MessageStandard << 0 << 0 << 0 << "42" << none << 0 << 3;
    QTest::newRow("smallest 64-bit password")
        << "*#-9223372036854775808##" << KelvoEnums::MessagePassword << -1 << 0 << 0
        << "-9223372036854775808" << none << 0 << 3;

    // WHO * 100000 + code must stay within int; beyond that the frame is unusable.
    QTest::newRow("largest command value") << "*21474*83647*1##" << KelvoEnums::MessageStandard
                                           << 21474 << 2147483647 << 0 << "1" << none << 0 << 3;
    // 21474 * 100000 + 83647 = 2147483647 is the largest int, so one more in WHAT overflows and
    // the frame becomes an error.
    QTest::newRow("command value beyond int")
        << "*21474*83648*1##" << KelvoEnums::MessageError << -1 << 0 << 0 << "" << none << 0 << 3;
    // WHO 2147483647 times 100000 overflows int whatever WHAT is. So does the negative bound.
    QTest::newRow("huge WHO") << "*2147483647*1*21##" << KelvoEnums::MessageError << -1 << 0 << 0
                              << "" << none << 0 << 3;
    QTest::newRow("huge negative WHO") << "*-2147483648*1*21##" << KelvoEnums::MessageError << -1
                                       << 0 << 0 << "" << none << 0 << 3;
    // 30000 * 100000 = 3000000000 exceeds int, so the dimension value is unusable.
    QTest::newRow("huge dimension")
        << "*#30000*1*2##" << KelvoEnums::MessageError << -1 << 0 << 0 << "" << none << 0 << 3;
    // A status request does not combine WHO with a code, so the same huge WHO is kept as
    // systemType.
    QTest::newRow("huge WHO in a status request is kept")
        << "*#2147483647*21##" << KelvoEnums::MessageStatusRequest << 2147483647 << 0 << 0 << "21"
        << none << 0 << 3;
}

void tst_Message::parse()
{
    QFETCH(QString, typed);
    QFETCH(KelvoEnums::MessageType, type);
    QFETCH(int, system);
    QFETCH(int, command);
    QFETCH(int, dimension);
    QFETCH(QString, where);
    QFETCH(QStringList, parameters);
    QFETCH(int, dimensionParameterCount);
    QFETCH(int, authMode);

    // Low priority is passed so the check below shows that parsing keeps it rather than resetting
    // it.
    const Message message(typed, Message::PriorityLow);
    QCOMPARE(message.messageType, type);
    QCOMPARE(int(message.systemType), system);
    QCOMPARE(int(message.commandType), command);
    QCOMPARE(int(message.dimensionType), dimension);
    QCOMPARE(message.where, where);
    QCOMPARE(message.rawParameters, parameters);
    QCOMPARE(message.dimensionParameterCount, dimensionParameterCount);
    QCOMPARE(message.authMode, authMode);
    QCOMPARE(message.text, message.beautifyMessage(typed));
    QCOMPARE(message.priority, Message::PriorityLow);
    // Every row, MessageError ones included, is expected to be non-empty and valid.
    QVERIFY(!message.empty);
    QVERIFY(message.valid);
    QVERIFY(message != Message::Empty);
}

void tst_Message::regenerateParsedFrame_data()
{
    QTest::addColumn<QString>("frame");

    QTest::newRow("ack") << "*#*1##";
    QTest::newRow("nack") << "*#*0##";
    QTest::newRow("standard") << "*1*1*21##";
    QTest::newRow("standard with parameters") << "*1*1#300#50*21##";
    QTest::newRow("standard with empty parameter") << "*1*1##5*21##";
    QTest::newRow("status request") << "*#1*21##";
    QTest::newRow("dimension request") << "*#13**15##";
    // Values are written here without leading zeros ("215", not "0215"), since regeneration writes
    // numbers rather than the received text.
    QTest::newRow("dimension answer") << "*#4*1*15#1*215*1##";
    QTest::newRow("dimension write") << "*#4*1*#14*225*3##";
    // A dimension with one dimension parameter and four values; regeneration must keep that order:
    // parameters after the code, then each value after its own star.
    QTest::newRow("load management") << "*#18*51*513#5*1*15*4*0##";
}

// Frames without padding come back unchanged from their fields.
void tst_Message::regenerateParsedFrame()
{
    QFETCH(QString, frame);
    QCOMPARE(Message(frame).commandText(), frame);
}

// WHAT is written as command - WHO * 100000, so with WHO 1, 100001 gives "1" and 100000 gives "0".
// The dimension code is reduced the same way, and each negative parameter is written as an empty
// field.
void tst_Message::buildFromFields_data()
{
    QTest::addColumn<KelvoEnums::MessageType>("type");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("dimension");
    QTest::addColumn<QList<int>>("parameters");
    QTest::addColumn<int>("dimensionParameterCount");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rawParameters");

    QTest::newRow("light on") << KelvoEnums::MessageStandard << 1 << "21" << 100001 << 0
                              << QList<int>() << 0 << "*1*1*21##" << QStringList();
    QTest::newRow("light off keeps its zero code")
        << KelvoEnums::MessageStandard << 1 << "21" << 100000 << 0 << QList<int>() << 0
        << "*1*0*21##" << QStringList();
    QTest::newRow("negative parameter is written as nothing")
        << KelvoEnums::MessageStandard << 1 << "21" << 100001 << 0 << QList<int>{-1, 5} << 0
        << "*1*1##5*21##" << QStringList{"", "5"};
    // With WHO 0, the code is written as it is: 12 gives "*0*12*05##".
    QTest::newRow("scenario system uses the code itself")
        << KelvoEnums::MessageStandard << 0 << "05" << 12 << 0 << QList<int>() << 0 << "*0*12*05##"
        << QStringList();
    QTest::newRow("status request") << KelvoEnums::MessageStatusRequest << 1 << "21" << 0 << 0
                                    << QList<int>() << 0 << "*#1*21##" << QStringList();
    QTest::newRow("dimension request")
        << KelvoEnums::MessageDimensionRequest << 13 << "" << 0 << 1300015 << QList<int>() << 0
        << "*#13**15##" << QStringList();
    // The first dimensionParameterCount parameters go after the code joined by '#' ("15#1"); the
    // rest follow after stars.
    QTest::newRow("dimension request with dimension parameter")
        << KelvoEnums::MessageDimensionRequest << 4 << "1" << 0 << 400015 << QList<int>{1} << 1
        << "*#4*1*15#1##" << QStringList{"1"};
    QTest::newRow("dimension write")
        << KelvoEnums::MessageDimensionValue << 4 << "1" << 0 << 400014 << QList<int>{225, 3} << 0
        << "*#4*1*#14*225*3##" << QStringList{"225", "3"};
    // A count above the list size makes every parameter a dimension parameter: "14#225" and no
    // values.
    QTest::newRow("dimension count beyond the parameters")
        << KelvoEnums::MessageDimensionValue << 4 << "1" << 0 << 400014 << QList<int>{225} << 5
        << "*#4*1*#14#225##" << QStringList{"225"};
    // Ack and nack write only "*#*1##" or "*#*0##" and ignore the other fields.
    QTest::newRow("ack") << KelvoEnums::MessageAck << 1 << "21" << 100001 << 0 << QList<int>() << 0
                         << "*#*1##" << QStringList();
    QTest::newRow("nack") << KelvoEnums::MessageNack << -1 << "" << 0 << 0 << QList<int>() << 0
                          << "*#*0##" << QStringList();
    // Here command and dimension are written as given, not reduced by WHO * 100000, a product that
    // would not fit in int for WHO 2147483647.
    QTest::newRow("extreme values do not overflow")
        << KelvoEnums::MessageStandard << 2147483647 << "1" << -2147483647 - 1 << 2147483647
        << QList<int>() << 0 << "*2147483647*-2147483648*1*2147483647##" << QStringList();
}

void tst_Message::buildFromFields()
{
    QFETCH(KelvoEnums::MessageType, type);
    QFETCH(int, system);
    QFETCH(QString, where);
    QFETCH(int, command);
    QFETCH(int, dimension);
    QFETCH(QList<int>, parameters);
    QFETCH(int, dimensionParameterCount);
    QFETCH(QString, text);
    QFETCH(QStringList, rawParameters);

    const Message message(type, KelvoEnums::SystemType(system), where,
                          KelvoEnums::CommandType(command), KelvoEnums::DimensionType(dimension),
                          parameters, dimensionParameterCount);
    QCOMPARE(message.text, text);
    QCOMPARE(message.rawParameters, rawParameters);
    // Built messages are not changed by the auth negotiation state, so they keep authMode 3 and
    // high priority.
    QCOMPARE(message.authMode, 3);
    QCOMPARE(message.priority, Message::PriorityHigh);
    QVERIFY(!message.empty);
    QVERIFY(message.valid);
}

// parameters() yields one Value<int> per raw parameter. The rows expect hasValue false for empty
// text, "abc" and a 20-digit number, but true with value 0 for 99999999999, which fits 64 bits but
// not int.
void tst_Message::parameters_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QList<bool>>("set");
    QTest::addColumn<QList<int>>("values");

    QTest::newRow("numbers") << "*1*1#300#50*21##" << QList<bool>{true, true}
                             << QList<int>{300, 50};
    QTest::newRow("leading zeros")
        << "*#4*1*14*0225*3##" << QList<bool>{true, true} << QList<int>{225, 3};
    QTest::newRow("empty is not set")
        << "*1*1##5*21##" << QList<bool>{false, true} << QList<int>{0, 5};
    QTest::newRow("beyond int is set with 0")
        << "*1*1#99999999999*21##" << QList<bool>{true} << QList<int>{0};
    QTest::newRow("beyond 64 bits is not set")
        << "*1*1#99999999999999999999*21##" << QList<bool>{false} << QList<int>{0};
    QTest::newRow("text is not set")
        << "*1*1#abc#-7*21##" << QList<bool>{false, true} << QList<int>{0, -7};
    QTest::newRow("none") << "*1*1*21##" << QList<bool>() << QList<int>();
}

void tst_Message::parameters()
{
    QFETCH(QString, frame);
    QFETCH(QList<bool>, set);
    QFETCH(QList<int>, values);

    const QList<Value<int>> parameters = Message(frame).parameters();
    // The sizes are compared first, so at(i) stays in range for both expected lists.
    QCOMPARE(parameters.size(), set.size());
    for (int i = 0; i < parameters.size(); ++i) {
        QCOMPARE(parameters.at(i).hasValue, set.at(i));
        QCOMPARE(parameters.at(i).value, values.at(i));
    }
}

// A width shorter than the text cuts it from the left ("0225" to 2 gives "25"), a longer one pads
// with zeros, and 0 empties it. Negative widths and out-of-range indexes change nothing.
void tst_Message::setParameterMinWidth_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QString>("text");

    QTest::newRow("cut from the left")
        << "*#4*1*#14*0225*3##" << 0 << 2 << QStringList{"25", "3"} << "*#4*1*#14*25*3##";
    QTest::newRow("width zero empties")
        << "*#4*1*#14*0225*3##" << 0 << 0 << QStringList{"", "3"} << "*#4*1*#14**3##";
    // Regenerating writes every parameter from its value and its own width.
    QTest::newRow("pad") << "*#4*1*#14*0225*3##" << 1 << 3 << QStringList{"0225", "003"}
                         << "*#4*1*#14*225*003##";
    QTest::newRow("same width") << "*#4*1*#14*0225*3##" << 0 << 4 << QStringList{"0225", "3"}
                                << "*#4*1*#14*0225*3##";
    QTest::newRow("command parameter")
        << "*1*1#5*21##" << 0 << 3 << QStringList{"005"} << "*1*1#005*21##";
    // An empty parameter padded to width 2 becomes "00" in both rawParameters and the text.
    QTest::newRow("empty parameter padded")
        << "*1*1##5*21##" << 0 << 2 << QStringList{"00", "5"} << "*1*1#00#5*21##";
    QTest::newRow("negative width ignored")
        << "*1*1#5*21##" << 0 << -1 << QStringList{"5"} << "*1*1#5*21##";
    QTest::newRow("index past the end ignored")
        << "*1*1#5*21##" << 1 << 3 << QStringList{"5"} << "*1*1#5*21##";
    QTest::newRow("negative index ignored")
        << "*1*1#5*21##" << -1 << 3 << QStringList{"5"} << "*1*1#5*21##";
}

void tst_Message::setParameterMinWidth()
{
    QFETCH(QString, frame);
    QFETCH(int, index);
    QFETCH(int, width);
    QFETCH(QStringList, parameters);
    QFETCH(QString, text);

    Message message(frame);
    message.setParameterMinWidth(index, width);
    QCOMPARE(message.rawParameters, parameters);
    QCOMPARE(message.text, text);
    // A width is recorded only when the index is valid and the width is non-negative, so ignored
    // calls leave parameterMinWidths untouched.
    QCOMPARE(message.parameterMinWidths.contains(index),
             message.isValidParameterIndex(index) && width >= 0);
}

void tst_Message::setCommandMinWidth()
{
    // Built the way the thermoregulation set-point write is.
    Message message(KelvoEnums::MessageStandard, KelvoEnums::SystemHeatingAdjustment, "1",
                    KelvoEnums::CommandTemperatureUnlock, KelvoEnums::DimensionNone, {7}, 0);
    // The command becomes WHAT 40, and the single parameter 7 follows it after '#'.
    QCOMPARE(message.text, QStringLiteral("*4*40#7*1##"));
    // Width 4 zero-pads the WHAT to "0040".
    message.setCommandMinWidth(4);
    QCOMPARE(message.text, QStringLiteral("*4*0040#7*1##"));
    // A negative width is ignored: the stored width stays 4 and the text does not change.
    message.setCommandMinWidth(-2);
    QCOMPARE(message.commandMinWidth, 4);
    QCOMPARE(message.text, QStringLiteral("*4*0040#7*1##"));
    // A width of 1, below the two digits of 40, writes "40" in full rather than cutting it, unlike
    // a parameter width.
    message.setCommandMinWidth(1);
    QCOMPARE(message.text, QStringLiteral("*4*40#7*1##"));
}

void tst_Message::minWidthKeepsFramesWithoutFieldForm_data()
{
    QTest::addColumn<QString>("frame");

    // The rows are a password, a handshake, an algorithm offer and text that is no frame; none has
    // fields from which it could be written back.
    QTest::newRow("password") << "*#12345678##";
    QTest::newRow("handshake") << "*#" + hmacBody(80) + "##";
    QTest::newRow("algorithm offer") << "*98*2##";
    QTest::newRow("unusable") << "garbage";
}

// These frames cannot be written back from fields: the received text must survive.
void tst_Message::minWidthKeepsFramesWithoutFieldForm()
{
    QFETCH(QString, frame);
    Message message(frame);
    const QString text = message.text;
    // Both setters still run: commandMinWidth is stored as 3 even though the text stays as
    // received.
    message.setCommandMinWidth(3);
    message.setParameterMinWidth(0, 3);
    QCOMPARE(message.text, text);
    QCOMPARE(message.commandMinWidth, 3);
}

void tst_Message::equality()
{
    // Two messages parsed from the same text compare equal.
    const Message a(QStringLiteral("*1*1#300*21##"));
    Message b(QStringLiteral("*1*1#300*21##"));
    QVERIFY(a == b);

    // Not compared: they only shape how a frame is written, or are not part of it.
    b.authMode = 1;
    b.valid = false;
    b.parameterMinWidths.insert(0, 9);
    b.commandMinWidth = 9;
    QVERIFY(a == b);
    QVERIFY(!(a != b));

    // Each case below first resets c from a, so exactly one field differs from a at a time.
    Message c = a;
    c.priority = Message::PriorityLow;
    QVERIFY(a != c);
    c = a;
    c.rawParameters = QStringList{"301"};
    QVERIFY(a != c);
    c = a;
    c.dimensionParameterCount = 1;
    QVERIFY(a != c);
    c = a;
    c.empty = true;
    QVERIFY(a != c);

    // Message(QString()) normalises to "##" and is not empty, so it differs from Message::Empty
    // although its text came from nothing.
    QVERIFY(Message() == Message::Empty);
    QVERIFY(Message(QString()) != Message::Empty);
}

void tst_Message::frameBuilders()
{
    // createPasswordMessage wraps the text as "*#...##", and createHMACClientMessage joins its two
    // texts with '*' inside the same wrapping.
    QCOMPARE(Message::createPasswordMessage(QStringLiteral("98765")), QStringLiteral("*#98765##"));
    QCOMPARE(Message::createHMACClientMessage(QStringLiteral("abc"), QStringLiteral("def")),
             QStringLiteral("*#abc*def##"));
    // A built password frame must parse back as MessagePassword, so builder and parser agree.
    QCOMPARE(Message(Message::createPasswordMessage(QStringLiteral("98765"))).messageType,
             KelvoEnums::MessagePassword);
}

void tst_Message::travelsInSignalsAndVariants()
{
    // Looking up the type by its full name succeeds only if Message is registered with the
    // meta-type system at run time; the QVariant and the spy below store a Message through that
    // system.
    QVERIFY(QMetaType::type("Velmar::KelvoDriver::Message") != QMetaType::UnknownType);

    const Message sent(QStringLiteral("*#4*1*14*0225*3##"), Message::PriorityMedium);
    const QVariant variant = QVariant::fromValue(sent);
    // The comparison uses Message's operator==, so fields it skips (see equality) are not checked
    // by this round trip.
    QCOMPARE(variant.value<Message>(), sent);

    Sender sender;
    QSignalSpy spy(&sender, &Sender::messageReceived);
    emit sender.messageReceived(sent);
    QCOMPARE(spy.count(), 1);
    // The spy keeps each emission as a list of QVariant arguments. The first argument of the only
    // emission must convert back to the sent Message.
    QCOMPARE(spy.at(0).at(0).value<Message>(), sent);
}

// The texts cover signs, white space, overflow just past both int and qint64 bounds, leading
// zeros, non-ASCII characters and embedded null characters.
void tst_Message::integerReaderAgreesWithQt_data()
{
    QTest::addColumn<QString>("text");
    const QStringList texts{
        QString(), QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("0042"),
        QStringLiteral("2147483647"), QStringLiteral("2147483648"), QStringLiteral("-2147483648"),
        QStringLiteral("-2147483649"), QStringLiteral("9223372036854775807"),
        QStringLiteral("9223372036854775808"), QStringLiteral("-9223372036854775808"),
        QStringLiteral("-9223372036854775809"), QStringLiteral("99999999999999999999999"),
        QStringLiteral("000000000000000000000000000000001"), QStringLiteral("+5"),
        QStringLiteral("-5"), QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("+-5"),
        QStringLiteral("--5"), QStringLiteral("5-"), QStringLiteral(" 5"), QStringLiteral("5 "),
        QStringLiteral("\t5\n"), QStringLiteral("5 5"), QStringLiteral(" "),
        QStringLiteral("\u00a05"), QStringLiteral("5\u2003"), QStringLiteral("\u0663"),
        QStringLiteral("1\u0663"), QStringLiteral("\uff15"), QStringLiteral("12a"),
        QStringLiteral("0x1f"), QStringLiteral("1e3"), QStringLiteral("1.0"),
        QStringLiteral("1,000"), QStringLiteral("12#"), QStringLiteral("*1"),
        QStringLiteral("5") + QChar(0), QChar(0) + QStringLiteral("5"),
        QStringLiteral("- 5"), QStringLiteral("+ 5"), QStringLiteral(" -5 "),
        QStringLiteral("\u00e9"), QStringLiteral("5\u00e9")};
    for (const QString& text : texts)
        QTest::newRow(qPrintable(QStringLiteral("'%1'").arg(text.toHtmlEscaped()))) << text;
}

void tst_Message::integerReaderAgreesWithQt()
{
    QFETCH(QString, text);
    // The reference points into text, which outlives both reads below.
    const QStringRef ref(&text);

    bool qtOk = false;
    const int qtInt = text.toInt(&qtOk, 10);
    // value starts at -1 and is compared only on success, so what read writes on failure is left
    // open.
    int value = -1;
    // IntegerReader::read must report success exactly when QString::toInt in base 10 does.
    QCOMPARE(IntegerReader::read(ref, &value), qtOk);
    if (qtOk)
        QCOMPARE(value, qtInt);

    // qtOk is reused; toLongLong overwrites it, so the second comparison checks the qint64
    // overload on its own.
    const qint64 qtLong = text.toLongLong(&qtOk, 10);
    qint64 longValue = -1;
    QCOMPARE(IntegerReader::read(ref, &longValue), qtOk);
    if (qtOk)
        QCOMPARE(longValue, qtLong);
}

// Runs every slot without a GUI application. The moc include that follows supplies the meta-object
// code for the Q_OBJECT classes defined in this .cpp.
QTEST_GUILESS_MAIN(tst_Message)
#include "tst_message.moc"
