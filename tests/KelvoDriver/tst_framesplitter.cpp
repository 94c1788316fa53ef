// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/FrameSplitter.h>

#include <QTest>

using Velmar::KelvoDriver::FrameSplitter;

using ByteChunks = QList<QByteArray>;

// Feeds byte chunks to FrameSplitter and checks that frames end at "##", that partial text and
// incomplete UTF-8 wait between reads, and that overlong frames are dropped.
class tst_FrameSplitter : public QObject
{
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<ByteChunks>("chunks");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QString>("rest");

        QTest::newRow("two frames in one read")
            << ByteChunks{"*1*1*21##*1*0*21##"} << QStringList{"*1*1*21##", "*1*0*21##"}
            << QString();
        QTest::newRow("frame across two reads")
            << ByteChunks{"*1*1*2", "1##"} << QStringList{"*1*1*21##"} << QString();
        // The "*#" after the first frame waits in the buffer until the next read brings "*0##".
        QTest::newRow("text after the last end waits")
            << ByteChunks{"*#*1##*#", "*0##"} << QStringList{"*#*1##", "*#*0##"} << QString();
        // A lone '#' at the end of a read is kept until the next read shows whether a second one
        // follows; "*2" is left buffered.
        QTest::newRow("end split between reads")
            << ByteChunks{"*1*1*21#", "#*2"} << QStringList{"*1*1*21##"} << QStringLiteral("*2");
        QTest::newRow("one byte at a time")
            << ByteChunks{"*", "#", "*", "1", "#", "#", "*"} << QStringList{"*#*1##"}
            << QStringLiteral("*");
        // The first two hashes close the frame and the third begins the next one, giving "#*2##".
        QTest::newRow("three hashes") << ByteChunks{"*1###*2##"} << QStringList{"*1##", "#*2##"}
                                      << QString();
        // A frame need not begin with '*': anything up to "##" is delivered.
        QTest::newRow("no start check") << ByteChunks{"garbage##"} << QStringList{"garbage##"}
                                        << QString();
        QTest::newRow("empty reads") << ByteChunks{"", "*1", "", "##"} << QStringList{"*1##"}
                                     << QString();
        // The first byte of a two-byte UTF-8 character waits for its continuation byte in the next
        // read instead of being replaced.
        QTest::newRow("character split across reads")
            << ByteChunks{"*13*\xc3", "\xa9##"} << QStringList{QString::fromUtf8("*13*\xc3\xa9##")}
            << QString();
        QTest::newRow("four-byte character in three reads")
            << ByteChunks{"*1\xf0\x9f", "\x98", "\x80##"}
            << QStringList{QString::fromUtf8("*1\xf0\x9f\x98\x80##")} << QString();
        // An invalid byte turns into one U+FFFD and the "##" after it still ends the frame.
        QTest::newRow("invalid byte keeps the end")
            << ByteChunks{"*1\xff##*2##"} << QStringList{QStringLiteral("*1\uFFFD##"), "*2##"}
            << QString();
        // Two leading bytes of a three-byte character cut short by '#' give two U+FFFD, and the
        // '#' is not swallowed into the character.
        QTest::newRow("cut character before the end")
            << ByteChunks{"*1\xe2\x82##*2##"}
            << QStringList{QStringLiteral("*1\uFFFD\uFFFD##"), "*2##"} << QString();
        // A pending leading byte followed by '#' in the next read becomes one U+FFFD and the end
        // is still found.
        QTest::newRow("cut character, end in the next read")
            << ByteChunks{"*1\xe2", "##*2##"}
            << QStringList{QStringLiteral("*1\uFFFD##"), "*2##"} << QString();
        // Zero bytes are removed from the text, both inside a frame and between frames.
        QTest::newRow("zero byte inside a frame")
            << ByteChunks{QByteArray("*1*1\0*21##*2##", 14)} << QStringList{"*1*1*21##", "*2##"}
            << QString();
        QTest::newRow("zero bytes between frames")
            << ByteChunks{QByteArray("*1##\0\0\0", 7), QByteArray("\0*2##", 5)}
            << QStringList{"*1##", "*2##"} << QString();
    }

    void split()
    {
        QFETCH(ByteChunks, chunks);
        QFETCH(QStringList, frames);
        QFETCH(QString, rest);

        FrameSplitter splitter;
        QStringList received;
        for (const QByteArray& chunk : chunks)
            received += splitter.feed(chunk);
        QCOMPARE(received, frames);
        QCOMPARE(splitter.bufferedText(), rest);
        // For these ASCII rests the buffered size equals the number of buffered characters.
        QCOMPARE(splitter.bufferedSize(), rest.size());
    }

    void everyChunkingGivesTheSameFrames_data()
    {
        QTest::addColumn<int>("chunkSize");
        // Sizes of 127 and 4096 are longer than the whole stream, so the stream arrives in one
        // read.
        for (const int size : {1, 2, 3, 7, 127, 4096})
            QTest::addRow("%d", size) << size;
    }

    void everyChunkingGivesTheSameFrames()
    {
        QFETCH(int, chunkSize);
        const QByteArray stream = QByteArray("*1*1*21##*#*1##") + QByteArray("\0", 1)
                                  + "*13*\xc3\xa9\xe2\x82\xac##\xff*#*0##*5\xe2\x82##*4*";
        // The zero byte is gone, the stray 0xff becomes a U+FFFD at the start of the next frame,
        // and the cut character in the last whole frame is built with fromUtf8 to get the same
        // replacement; "*4*" stays buffered.
        const QStringList expected{"*1*1*21##", "*#*1##",
                                   QString::fromUtf8("*13*\xc3\xa9\xe2\x82\xac##"),
                                   QStringLiteral("\uFFFD*#*0##"),
                                   QString::fromUtf8("*5\xe2\x82##")};

        FrameSplitter splitter;
        QStringList received;
        for (int i = 0; i < stream.size(); i += chunkSize)
            received += splitter.feed(stream.mid(i, chunkSize));
        QCOMPARE(received, expected);
        QCOMPARE(splitter.bufferedText(), QStringLiteral("*4*"));
    }

    void clearDropsTextAndPartialCharacter()
    {
        FrameSplitter splitter;
        QVERIFY(splitter.feed("*1*1*2\xc3").isEmpty());
        // The size counts the six characters plus the one pending byte of an unfinished character:
        // 6 + 1 = 7.
        QCOMPARE(splitter.bufferedSize(), 7);
        splitter.clear();
        QCOMPARE(splitter.bufferedSize(), 0);
        // The continuation byte that follows no longer completes a character.
        QCOMPARE(splitter.feed("\xa9*1##"), QStringList{QStringLiteral("\uFFFD*1##")});
    }

    void overlongFrameIsDropped_data()
    {
        QTest::addColumn<int>("frameSize");
        QTest::addColumn<int>("chunkSize");
        QTest::addColumn<bool>("delivered");
        const int max = FrameSplitter::MAX_BUFFERED_SIZE;
        // A chunk four times the limit brings the whole stream in one read; chunks of 1 byte make
        // the limit be crossed in the middle of the long frame.
        for (const int chunk : {max * 4, 4096, 1000, 1}) {
            QTest::addRow("at the limit, chunks of %d", chunk) << max << chunk << true;
            QTest::addRow("one over, chunks of %d", chunk) << max + 1 << chunk << false;
        }
        QTest::addRow("megabytes") << 3 * 1024 * 1024 << 65536 << false;
    }

    void overlongFrameIsDropped()
    {
        QFETCH(int, frameSize);
        QFETCH(int, chunkSize);
        QFETCH(bool, delivered);

        // frameSize counts the frame with its "##"; the frame is followed by a short one.
        const QByteArray frame = "*" + QByteArray(frameSize - 3, 'x') + "##";
        // Short frames before and after the long one show that a drop loses only that frame, and
        // "*4" stays buffered.
        const QByteArray stream = "*1##" + frame + "*2*3##*4";

        FrameSplitter splitter;
        QStringList received;
        for (int i = 0; i < stream.size(); i += chunkSize) {
            received += splitter.feed(stream.mid(i, chunkSize));
            // The limit holds after every read, not only at the end; the message prints the size
            // that broke it.
            QVERIFY2(splitter.bufferedSize() <= FrameSplitter::MAX_BUFFERED_SIZE,
                     qPrintable(QString::number(splitter.bufferedSize())));
        }
        QStringList expected{"*1##"};
        if (delivered)
            expected << QString::fromLatin1(frame);
        expected << "*2*3##";
        QCOMPARE(received, expected);
        // A dropped frame is counted once, however many reads it spanned.
        QCOMPARE(splitter.droppedFrames(), quint64(delivered ? 0 : 1));
        QCOMPARE(splitter.bufferedText(), QStringLiteral("*4"));
    }

    void endRightAfterTheDropIsFound()
    {
        // The first '#' of the end is the last character before the limit is crossed.
        const int max = FrameSplitter::MAX_BUFFERED_SIZE;
        FrameSplitter splitter;
        // After more than the limit of 'x' and one '#', at most that '#' is kept, so no frame
        // comes out yet.
        QVERIFY(splitter.feed(QByteArray(max + 10, 'x') + "#").isEmpty());
        QVERIFY(splitter.bufferedSize() <= 1);
        // The '#' that comes next completes the end of the dropped frame, so "*1##" is delivered
        // whole, without a leading '#'.
        QCOMPARE(splitter.feed("#*1##"), QStringList{"*1##"});
        QCOMPARE(splitter.droppedFrames(), quint64(1));
    }

    // The link takes frames one at a time and may be handed more bytes (a nested
    // read) before it has taken them all: the waiting frames come first, whole.
    void bytesAddedWhileFramesWaitComeAfterThem()
    {
        FrameSplitter splitter;
        // append only stores bytes; frames are then taken one at a time with nextFrame.
        splitter.append("*1##*2##*3", 10);
        QString frame;
        QVERIFY(splitter.nextFrame(&frame));
        QCOMPARE(frame, QStringLiteral("*1##"));
        QCOMPARE(splitter.bufferedText(), QStringLiteral("*2##*3"));

        // The "##" appended here closes the waiting "*3", which comes out after "*2##", and "*4#"
        // is left.
        splitter.append("##*4#", 5);
        QStringList rest;
        while (splitter.nextFrame(&frame))
            rest << frame;
        QCOMPARE(rest, (QStringList{"*2##", "*3##"}));
        QCOMPARE(splitter.bufferedText(), QStringLiteral("*4#"));
        // feed appends and drains like the nextFrame loop, so the last '#' completes "*4##" and
        // leaves nothing buffered.
        QCOMPARE(splitter.feed("#"), QStringList{"*4##"});
        QCOMPARE(splitter.bufferedSize(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_FrameSplitter)
#include "tst_framesplitter.moc"
