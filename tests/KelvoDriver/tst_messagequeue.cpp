// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/MessageQueue.h>

#include <Log/Logger.h>

#include <QHash>
#include <QTest>
#include <QThread>

#include <thread>

using namespace Velmar::KelvoDriver;

namespace {

// The letters are indexed by priority value, so the scripts' H, M and L map to priorities 0, 1 and
// 2, the same numbers the queue takes as Message::Priority.
const char* const PRIORITY_LETTERS = "HML";

// A frame whose WHERE carries a label such as "H3" (third high frame pushed).
Message labelled(Message::Priority priority, int number)
{
    // For example, priority 1 and number 3 give the label "M3" and the text "*1*1*M3##", whose
    // WHERE labelOf reads back when the frame is popped.
    const QString label = QLatin1Char(PRIORITY_LETTERS[priority]) + QString::number(number);
    return Message(QStringLiteral("*1*1*%1##").arg(label), priority);
}

QString labelOf(const Message& message)
{
    // pop hands back an empty message when nothing waits, so "-" in an expected column marks a pop
    // that found nothing.
    return message.empty ? QStringLiteral("-") : message.where;
}

} // namespace

class tst_MessageQueue : public QObject
{
    Q_OBJECT

private slots:
    void order_data();
    void order();
    void ignoredMessages_data();
    void ignoredMessages();
    void isEmpty_data();
    void isEmpty();
    void highestOrderQueue_data();
    void highestOrderQueue();
    void popFromEmptyQueue();
    void fullQueueDropsWithWarning();
    void pushFromAnotherThread();
};

void tst_MessageQueue::order_data()
{
    // Script: H, M, L push the next labelled frame of that priority, "." pops,
    // C clears. The expected column lists the labels popped, "-" for nothing.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("popped");

    // The low frame is older than every high one, yet it is only picked once five high picks have
    // been served; after it, high frames come first again.
    QTest::newRow("low waits at most five high picks") << "L H H H H H H H . . . . . . . ."
                                                       << "H1 H2 H3 H4 H5 L1 H6 H7";
    QTest::newRow("high before older medium") << "M M M H . . . ."
                                              << "H1 M1 M2 M3";
    QTest::newRow("each list in order") << "L L M M . . . ."
                                        << "M1 M2 L1 L2";
    // Nine pops for eight frames, so the last pop finds the queue empty and yields "-".
    QTest::newRow("fair pick takes an older medium frame") << "M H H H H H H H . . . . . . . . ."
                                                           << "H1 H2 H3 H4 H5 M1 H6 H7 -";
    // When the fair turn comes, medium is served before the older low frame; low then waits for
    // five more high picks and goes after H10.
    QTest::newRow("fair pick hands an older low frame's turn to medium")
        << "L M H H H H H H H H H H H H . . . . . . . . . . . . . ."
        << "H1 H2 H3 H4 H5 M1 H6 H7 H8 H9 H10 L1 H11 H12";
    QTest::newRow("low waits at most five medium picks") << "L M M M M M M M . . . . . . . ."
                                                         << "M1 M2 M3 M4 M5 L1 M6 M7";
    // Trace: H1 to H3 make three high picks, M1 leaves that count at three, then H4 and H5 bring
    // it to five, so L1 is picked ahead of H6.
    QTest::newRow("serving another list does not reset the count")
        << "H H H . . . M . L H H H . . . ."
        << "H1 H2 H3 M1 H4 H5 L1 H6";
    // After five high picks the count is already reached; clear empties the lists but not the
    // count, so the first pop after it takes L1 before H6.
    QTest::newRow("clear keeps the counters") << "H H H H H . . . . . M C L H . . ."
                                              << "H1 H2 H3 H4 H5 L1 H6 -";
    QTest::newRow("empty") << ". ."
                           << "- -";
}

void tst_MessageQueue::order()
{
    QFETCH(QString, script);
    QFETCH(QString, popped);

    MessageQueue queue;
    // Separate counters per priority number the frames 1, 2, and so on within each list, matching
    // the labels in the expected column.
    int pushed[3] = {0, 0, 0};
    QStringList result;
    // SkipEmptyParts lets the scripts use any number of spaces between steps.
    const QStringList steps = script.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& step : steps) {
        if (step == QLatin1String(".")) {
            result.append(labelOf(queue.pop()));
        } else if (step == QLatin1String("C")) {
            queue.clear();
        } else {
            // An unknown letter gives -1 and fails the row, naming the step.
            const int priority = QByteArray(PRIORITY_LETTERS).indexOf(step.toLatin1());
            QVERIFY2(priority >= 0, qPrintable(step));
            queue.push(labelled(Message::Priority(priority), ++pushed[priority]));
        }
    }
    QCOMPARE(result.join(QLatin1Char(' ')), popped);
}

void tst_MessageQueue::ignoredMessages_data()
{
    QTest::addColumn<Message>("message");
    QTest::addColumn<bool>("queued");

    // The rows say which frames push drops: no text, text shorter than four characters, or a
    // priority outside 0 to 2; four characters is already enough to be queued.
    QTest::newRow("default-constructed") << Message() << false;
    QTest::newRow("empty text") << Message(QString()) << false;
    QTest::newRow("three characters") << Message(QStringLiteral("*#")) << false;
    QTest::newRow("priority out of range")
        << Message(QStringLiteral("*1*1*21##"), Message::Priority(3)) << false;
    QTest::newRow("negative priority")
        << Message(QStringLiteral("*1*1*21##"), Message::Priority(-1)) << false;
    QTest::newRow("four characters")
        << Message(QStringLiteral("*1##"), Message::PriorityLow) << true;
    // The content of the text is not checked, only its length and the priority.
    QTest::newRow("unusable text is still sent") << Message(QStringLiteral("hello")) << true;
    QTest::newRow("frame") << Message(QStringLiteral("*1*1*21##"), Message::PriorityMedium) << true;
}

void tst_MessageQueue::ignoredMessages()
{
    QFETCH(Message, message);
    QFETCH(bool, queued);

    MessageQueue queue;
    queue.push(message);
    // isEmpty at low priority covers all three lists, so it is false whenever anything was queued.
    QCOMPARE(!queue.isEmpty(Message::PriorityLow), queued);
    const Message popped = queue.pop();
    // A dropped message leaves nothing, so the pop returns Message::Empty; a kept one comes back
    // equal to what was pushed.
    QCOMPARE(popped, queued ? message : Message::Empty);
    QVERIFY(queue.isEmpty(Message::PriorityLow));
}

void tst_MessageQueue::isEmpty_data()
{
    // Each flag says whether isEmpty reports nothing waiting at that priority; a frame counts for
    // its own priority and every lower one.
    QTest::addColumn<QString>("waiting");
    QTest::addColumn<bool>("highEmpty");
    QTest::addColumn<bool>("mediumEmpty");
    QTest::addColumn<bool>("lowEmpty");

    QTest::newRow("nothing") << "" << true << true << true;
    // A waiting high frame makes all three checks report not empty, since each check looks at its
    // own list and the ones above it.
    QTest::newRow("high") << "H" << false << false << false;
    QTest::newRow("medium") << "M" << true << false << false;
    QTest::newRow("low") << "L" << true << true << false;
    QTest::newRow("medium and low") << "ML" << true << false << false;
}

void tst_MessageQueue::isEmpty()
{
    QFETCH(QString, waiting);
    QFETCH(bool, highEmpty);
    QFETCH(bool, mediumEmpty);
    QFETCH(bool, lowEmpty);

    MessageQueue queue;
    for (QChar letter : waiting) {
        const int priority = QByteArray(PRIORITY_LETTERS).indexOf(letter.toLatin1());
        queue.push(labelled(Message::Priority(priority), 1));
    }
    QCOMPARE(queue.isEmpty(Message::PriorityHigh), highEmpty);
    QCOMPARE(queue.isEmpty(Message::PriorityMedium), mediumEmpty);
    QCOMPARE(queue.isEmpty(Message::PriorityLow), lowEmpty);
    // A priority past the low one is answered like the low check, covering all lists.
    QCOMPARE(queue.isEmpty(Message::Priority(7)), lowEmpty);
}

void tst_MessageQueue::highestOrderQueue_data()
{
    QTest::addColumn<QString>("pushed");
    // The expected value is the priority whose front frame was pushed earliest.
    QTest::addColumn<int>("oldest");

    QTest::newRow("high first") << "HML" << 0;
    QTest::newRow("medium first") << "MHL" << 1;
    QTest::newRow("low first") << "LMH" << 2;
    QTest::newRow("only medium") << "M" << 1;
    // With nothing waiting the result falls back to low priority.
    QTest::newRow("nothing picks low") << "" << 2;
}

void tst_MessageQueue::highestOrderQueue()
{
    QFETCH(QString, pushed);
    QFETCH(int, oldest);

    // A second queue pushing in between shares the stamps but not the order.
    MessageQueue queue;
    MessageQueue other;
    for (QChar letter : pushed) {
        const int priority = QByteArray(PRIORITY_LETTERS).indexOf(letter.toLatin1());
        // The other queue gets the mirrored priority, so its stamps fall between this queue's and
        // this queue's own stamps are not consecutive.
        other.push(labelled(Message::Priority(2 - priority), 1));
        queue.push(labelled(Message::Priority(priority), 1));
    }
    QCOMPARE(int(queue.highestOrderQueue()), oldest);
}

void tst_MessageQueue::popFromEmptyQueue()
{
    MessageQueue queue;
    // A new queue and one just cleared both pop Message::Empty.
    QCOMPARE(queue.pop(), Message::Empty);
    queue.push(labelled(Message::PriorityLow, 1));
    queue.clear();
    QCOMPARE(queue.pop(), Message::Empty);
}

void tst_MessageQueue::fullQueueDropsWithWarning()
{
    using Velmar::Log::Logger;
    QStringList warnings;
    // The previous handler is kept so it can be put back at the end and later tests log as before.
    const Logger::LineHandler previous
        = Logger::setLineHandler([&](Logger::Severity severity, const QString& text) {
              if (severity == Logger::Warning)
                  warnings << text;
          });

    MessageQueue queue;
    for (int i = 1; i <= MessageQueue::CAPACITY; ++i)
        queue.push(labelled(Message::Priority(i % 3), i));
    QCOMPARE(queue.size(), MessageQueue::CAPACITY);
    QVERIFY(warnings.isEmpty());

    // A full queue drops even a high priority frame; the size stays at CAPACITY and one warning
    // names the count waiting and the dropped text.
    queue.push(Message(QStringLiteral("*1*1*99##"), Message::PriorityHigh));
    QCOMPARE(queue.size(), MessageQueue::CAPACITY);
    QCOMPARE(warnings, QStringList{QStringLiteral(
                           "Outgoing queue full (10000 frames waiting): dropped *1*1*99##")});

    // Room again once a frame has left.
    QVERIFY(!queue.pop().empty);
    queue.push(Message(QStringLiteral("*1*1*98##"), Message::PriorityLow));
    QCOMPARE(queue.size(), MessageQueue::CAPACITY);
    QCOMPARE(warnings.size(), 1);
    queue.clear();
    QCOMPARE(queue.size(), 0);
    Logger::setLineHandler(previous);
}

void tst_MessageQueue::pushFromAnotherThread()
{
    // 2000 frames per priority, 6000 in all, pushed by one thread while this one pops.
    const int perPriority = 2000;
    MessageQueue queue;
    // The producer pushes H1, M1, L1, H2, M2, L2 and so on, racing with the pops below.
    std::thread producer([&queue, perPriority] {
        for (int i = 1; i <= perPriority; ++i) {
            for (int p = 0; p < 3; ++p)
                queue.push(labelled(Message::Priority(p), i));
        }
    });

    int next[3] = {1, 1, 1};
    int received = 0;
    bool inOrder = true;
    while (received < 3 * perPriority) {
        const Message message = queue.pop();
        // An empty pop only means the producer has not pushed the next frame yet; yield and try
        // again until all 6000 have arrived.
        if (message.empty) {
            QThread::yieldCurrentThread();
            continue;
        }
        const int p = message.priority;
        // Each frame must carry the next number of its own priority, so every list stays first in,
        // first out across threads.
        inOrder = inOrder && message.where == labelled(message.priority, next[p]).where;
        ++next[p];
        ++received;
    }
    producer.join();

    QVERIFY(inOrder);
    QVERIFY(queue.isEmpty(Message::PriorityLow));
    // The counters start at 1, so their sum minus 3 is the number of frames received.
    QCOMPARE(next[0] + next[1] + next[2] - 3, 3 * perPriority);
}

QTEST_GUILESS_MAIN(tst_MessageQueue)
#include "tst_messagequeue.moc"
