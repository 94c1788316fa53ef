// SPDX-License-Identifier: BSD-3-Clause
#include "ScriptRunner.h"

#include <Commissioning/DeviceDirectory.h>
#include <KelvoDriver/Driver.h>
#include <KelvoDriver/FrameDecoder.h>
#include <Log/Logger.h>

#include <limits>

using Velmar::KelvoDriver::Driver;
using Velmar::KelvoDriver::Error;
using Velmar::KelvoDriver::FrameDecoder;
using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::Message;

namespace Velmar {
namespace Cli {

namespace {

// Quotes a frame for a failure message by passing at most MAX_QUOTED_FRAME_CHARS characters
// through Logger::printable. A longer frame keeps its first 200 characters and gets "..."
// appended, so a 500-character frame prints as 200 characters and the three dots.
QString cut(const QString& text)
{
    if (text.size() <= ScriptRunner::MAX_QUOTED_FRAME_CHARS)
        return Log::Logger::printable(text);
    return Log::Logger::printable(text.left(ScriptRunner::MAX_QUOTED_FRAME_CHARS))
           + QLatin1String("...");
}

// Adds in 64 bits and clamps to INT_MAX, so a set-up interval near the int limit plus the 1000 ms
// margin gives INT_MAX instead of wrapping to a negative timeout.
int boundedSum(qint64 a, qint64 b)
{
    return int(qMin<qint64>(a + b, std::numeric_limits<int>::max()));
}

} // namespace

QString ScriptRunner::quoted(const ReceivedFrame& frame)
{
    // Without a decoded reading only the text is quoted; otherwise it reads "TEXT (READING)", and
    // each part is cut on its own, so each may reach 200 characters.
    if (frame.reading.isEmpty())
        return cut(frame.text);
    return QStringLiteral("%1 (%2)").arg(cut(frame.text), cut(frame.reading));
}

/** "a, b, c and 4 more" for the first frames of @p frames out of @p total. */
QString ScriptRunner::quotedList(const QList<ReceivedFrame>& frames, int total)
{
    QStringList texts;
    // Stops at MAX_QUOTED_FRAMES even when @p frames is longer. @p total also counts frames never
    // kept, so with 7 answers and 5 quoted the text ends " and 2 more".
    for (int i = 0; i < frames.size() && i < MAX_QUOTED_FRAMES; ++i)
        texts << quoted(frames.at(i));
    QString text = texts.join(QLatin1String(", "));
    if (total > texts.size())
        text += QStringLiteral(" and %1 more").arg(total - texts.size());
    return text;
}

ScriptRunner::ScriptRunner(const RunScript& script, const ConnectionOptions& connection,
                           int timeoutMs, int runs, QObject* parent)
    : QObject(parent)
    , m_script(script)
    , m_connection(connection)
    , m_timeoutMs(timeoutMs)
    , m_runs(runs)
{
    m_connectTimer.setSingleShot(true);
    // The set-up interval is at least DEFAULT_TIMEOUT_MS: a timeout of 1000 gives 5000 ms, while
    // 8000 stays 8000. The same timer later bounds each reopening of the command connection.
    m_connectTimer.setInterval(qMax(timeoutMs, DEFAULT_TIMEOUT_MS));
    connect(&m_connectTimer, &QTimer::timeout, this, &ScriptRunner::onConnectTimeout);
    m_stepTimer.setSingleShot(true);
    // A wait of 100 ms must not end after 95.
    m_stepTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_stepTimer, &QTimer::timeout, this, &ScriptRunner::onStepTimeout);
}

ScriptRunner::~ScriptRunner()
{
    // Unregisters from whichever drivers still exist before the unique_ptrs destroy them.
    if (m_commandDriver)
        m_commandDriver->unregisterListener(this);
    if (m_eventDriver)
        m_eventDriver->unregisterListener(this);
}

void ScriptRunner::setDecoding(bool decoding)
{
    // Answers and events get separate decoders. Turning decoding off resets both to null, which
    // received() takes as "no reading".
    m_answerDecoder.reset(decoding ? new FrameDecoder : nullptr);
    m_eventDecoder.reset(decoding ? new FrameDecoder : nullptr);
}

void ScriptRunner::start()
{
    // Runs once, from the idle phase only.
    if (m_phase != PhaseIdle)
        return;
    m_phase = PhaseSettingUp;
    // The event connection is opened only when the script has an event step. Its own response
    // timeout is the set-up interval plus a second, so the runner's timer expires first.
    if (m_script.hasEventStep()) {
        m_eventDriver.reset(new Driver);
        m_eventDriver->setResponseTimeout(boundedSum(m_connectTimer.interval(), 1000));
        m_eventDriver->registerListener(this);
        m_eventDriver->setTrafficObserver(m_observer);
        m_connection.openEventConnection(m_eventDriver.get());
    }
    if (m_script.hasCommandStep())
        openCommandConnection();
    else
        m_connectTimer.start();
    // With no connection to wait for, authenticated() never starts the run, so it begins on the
    // next turn of the event loop rather than inside start().
    if (!m_eventDriver && !m_commandDriver)
        QTimer::singleShot(0, this, &ScriptRunner::beginRun);
}

void ScriptRunner::openCommandConnection()
{
    // Serves both set-up and a reopening within a run. The command side counts as not ready until
    // authenticated() arrives for this new driver, and the connect timer bounds that wait.
    m_commandReady = false;
    m_commandDriver.reset(new Driver);
    // Our own timers decide; the connection must neither give up first nor reconnect.
    m_commandDriver->setResponseTimeout(
        boundedSum(qMax(m_timeoutMs, m_connectTimer.interval()), 1000));
    m_commandDriver->registerListener(this);
    m_commandDriver->setTrafficObserver(m_observer);
    m_connection.openCommandConnection(m_commandDriver.get());
    m_connectTimer.start();
}

void ScriptRunner::dropCommandConnection()
{
    // Bumping the generation makes a disconnected() report already queued for the old driver
    // return without effect. With m_commandDriver null, the next command step opens a new driver.
    ++m_commandGeneration;
    m_commandReady = false;
    if (!m_commandDriver)
        return;
    m_commandDriver->unregisterListener(this);
    m_commandDriver.reset();
}

bool ScriptRunner::isCurrent(const Driver* driver, bool monitor) const
{
    // Reports from a driver that is no longer this side's driver, such as a dropped command
    // driver, are ignored; a null driver never counts.
    return driver && driver == (monitor ? m_eventDriver.get() : m_commandDriver.get());
}

void ScriptRunner::authenticated(const Driver* driver, bool monitor)
{
    if (!isCurrent(driver, monitor))
        return;
    (monitor ? m_eventReady : m_commandReady) = true;
    // In set-up the run starts only once every opened driver has authenticated. With both
    // connections opening, the first authentication only records its flag and returns.
    if (m_phase == PhaseSettingUp) {
        if ((m_eventDriver && !m_eventReady) || (m_commandDriver && !m_commandReady))
            return;
        m_connectTimer.stop();
        beginRun();
    } else if (m_phase == PhaseRunning && !monitor && m_stepActive) {
        // The command connection was opened again for this step.
        m_connectTimer.stop();
        sendCurrentFrame();
    }
}

void ScriptRunner::disconnected(const Driver* driver, bool monitor)
{
    if (!isCurrent(driver, monitor))
        return;
    // An error with a better reason usually follows in the same call chain.
    const int generation = m_commandGeneration;
    QTimer::singleShot(0, this, [this, monitor, generation] {
        if (!monitor && generation != m_commandGeneration)
            return;
        const Driver* current = monitor ? m_eventDriver.get() : m_commandDriver.get();
        onConnectionFailed(current, monitor, Error(Error::ErrorRemoteHostClosed).errorMessage());
    });
}

void ScriptRunner::communicationError(const Driver* driver, bool monitor, const Error& error)
{
    // Both error callbacks share onConnectionFailed, which ignores stale drivers.
    onConnectionFailed(driver, monitor, error.errorMessage());
}

void ScriptRunner::connectionError(const Driver* driver, bool monitor, const Error& error)
{
    onConnectionFailed(driver, monitor, error.errorMessage());
}

void ScriptRunner::onConnectionFailed(const Driver* driver, bool monitor, const QString& message)
{
    if (!isCurrent(driver, monitor))
        return;
    // The message may hold a detail line; each result is one line.
    const QString reason
        = Log::Logger::printable(QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // A failure before the first step ends everything through setUpFailed. During a run it fails
    // the active step, and runStep then fails every later step with the same reason.
    switch (m_phase) {
    case PhaseSettingUp:
        m_phase = PhaseDone;
        m_connectTimer.stop();
        emit setUpFailed(message);
        return;
    case PhaseRunning:
        // Only the first loss is kept, whichever connection reports it.
        if (!m_lostReason.isEmpty())
            return;
        m_lostReason = reason;
        m_connectTimer.stop();
        if (m_stepActive)
            finishStep(false, reason);
        return;
    case PhaseIdle:
    case PhaseDone:
        return;
    }
}

void ScriptRunner::onConnectTimeout()
{
    const QString message = Error(Error::ErrorTimeout).errorMessage();
    // The timer bounds both set-up and reopenings within a run, so during a run its expiry counts
    // as a lost connection unless one is already recorded.
    if (m_phase == PhaseSettingUp) {
        m_phase = PhaseDone;
        emit setUpFailed(message);
    } else if (m_phase == PhaseRunning && m_lostReason.isEmpty()) {
        m_lostReason = message;
        if (m_stepActive)
            finishStep(false, message);
    }
}

void ScriptRunner::beginRun()
{
    m_phase = PhaseRunning;
    // Runs are numbered from 1. The step index starts at -1 so that runStep's increment lands on
    // step 0.
    ++m_run;
    m_stepIndex = -1;
    // Events of an earlier run belong to it.
    m_events.clear();
    // The budget and the dropped count are reset together with the queue, so a failure reports
    // only this run's drops.
    m_eventChars = 0;
    m_droppedEvents = 0;
    emit runStarted(m_run);
    scheduleNextStep();
}

void ScriptRunner::scheduleNextStep()
{
    // Through the event loop: the step before may have ended inside a driver callback,
    // and a run of failed steps must not nest.
    QMetaObject::invokeMethod(this, &ScriptRunner::runStep, Qt::QueuedConnection);
}

const RunScript::Step& ScriptRunner::currentStep() const
{
    // Valid only while m_stepIndex lies within the steps, that is, from runStep picking a step
    // until the next increment.
    return m_script.steps().at(m_stepIndex);
}

int ScriptRunner::eventTimeLimit() const
{
    const int within = currentStep().timeMs;
    // A "within" value is used as written, 0 included; -1 falls back to the runner's timeout.
    // "event X within 200" gives 200; a plain "event X" with a timeout of 5000 gives 5000.
    return within >= 0 ? within : m_timeoutMs;
}

void ScriptRunner::runStep()
{
    if (m_phase != PhaseRunning)
        return;
    ++m_stepIndex;
    if (m_stepIndex >= m_script.steps().size()) {
        // Past the last step, another run starts while runs remain and no connection was lost.
        // With 3 runs, the end of run 2 starts run 3, and the end of run 3 emits finished().
        if (m_run < m_runs && m_lostReason.isEmpty()) {
            beginRun();
        } else {
            m_phase = PhaseDone;
            emit finished();
        }
        return;
    }
    m_stepActive = true;
    m_awaitingAnswer = false;
    m_answers.clear();
    m_answerCount = 0;
    m_answerMatched = false;
    m_matched = ReceivedFrame();
    // Measures wait and event steps from here; sendCurrentFrame restarts the clock for command
    // steps.
    m_stepClock.start();
    // The per-step state is reset first, so a step failed for a lost connection still reports its
    // own duration.
    if (!m_lostReason.isEmpty()) {
        finishStep(false, m_lostReason);
        return;
    }
    const RunScript::Step& step = currentStep();
    switch (step.kind) {
    case RunScript::StepWait:
        m_stepTimer.start(step.timeMs);
        return;
    case RunScript::StepEvent:
        // A matching event already queued, possibly caused by an earlier step of this run, passes
        // at once. Otherwise the timer bounds the wait, and onEvent may still match it.
        if (takeEvent(step.answer))
            finishStep(true);
        else
            m_stepTimer.start(eventTimeLimit());
        return;
    case RunScript::StepSend:
    case RunScript::StepRefuse:
    case RunScript::StepExpect:
        // Sends now if the connection is ready. After a drop there is no driver, so one is opened.
        // A driver still authenticating sends from authenticated() once ready.
        if (m_commandReady)
            sendCurrentFrame();
        else if (!m_commandDriver)
            openCommandConnection(); // continues in authenticated()
        return;
    }
}

void ScriptRunner::sendCurrentFrame()
{
    // The time to open the connection again is not the gateway's answer time.
    m_stepClock.start();
    m_awaitingAnswer = true;
    m_commandDriver->sendMessage(Message(currentStep().frame, Message::PriorityHigh));
    m_stepTimer.start(m_timeoutMs);
}

void ScriptRunner::onStepTimeout()
{
    // A timer that fires after the step has already finished is ignored.
    if (!m_stepActive)
        return;
    const RunScript::Step& step = currentStep();
    switch (step.kind) {
    case RunScript::StepWait:
        finishStep(true);
        return;
    case RunScript::StepEvent: {
        // Lists up to five queued events unmatched by this step, with the full queue size as the
        // total.
        QString detail = QStringLiteral("no event within %1 ms").arg(eventTimeLimit());
        if (!m_events.isEmpty())
            detail += QStringLiteral("; other events %1")
                          .arg(quotedList(m_events.mid(0, MAX_QUOTED_FRAMES), m_events.size()));
        if (m_droppedEvents > 0)
            detail += QStringLiteral(" (%1 older events dropped unread)").arg(m_droppedEvents);
        finishStep(false, detail);
        return;
    }
    case RunScript::StepSend:
    case RunScript::StepRefuse:
    case RunScript::StepExpect:
        break;
    }
    // No answer at all and answers without an acknowledge give different details.
    QString detail = m_answers.isEmpty() ? QStringLiteral("no answer within %1 ms").arg(m_timeoutMs)
                                         : QStringLiteral("no acknowledge within %1 ms; answers %2")
                                               .arg(m_timeoutMs)
                                               .arg(answersText());
    // The acknowledge may still come: it must not pass for the next frame's.
    dropCommandConnection();
    finishStep(false, detail);
}

void ScriptRunner::messageReceived(const Driver* driver, const Message& message, const Message&,
                                   bool monitor)
{
    // Frames outside a run or from stale drivers are dropped. Event frames always reach onEvent.
    // Command frames count only while a frame awaits its acknowledge, so anything between steps is
    // not recorded.
    if (!isCurrent(driver, monitor) || m_phase != PhaseRunning)
        return;
    if (monitor)
        onEvent(received(message, m_eventDecoder.get()));
    else if (m_awaitingAnswer)
        onAnswer(received(message, m_answerDecoder.get()), message.messageType);
}

ScriptRunner::ReceivedFrame ScriptRunner::received(const Message& message,
                                                   FrameDecoder* decoder) const
{
    ReceivedFrame frame;
    frame.text = message.text;
    // Decoded lines are joined with "; ". A device label is added only after a non-empty reading,
    // giving "READING (LABEL)".
    if (decoder)
        frame.reading = decoder->decode(message).join(QLatin1String("; "));
    const QString device
        = m_directory && !frame.reading.isEmpty() ? m_directory->label(message) : QString();
    if (!device.isEmpty())
        frame.reading += QStringLiteral(" (%1)").arg(device);
    return frame;
}

void ScriptRunner::onAnswer(const ReceivedFrame& answer, KelvoEnums::MessageType type)
{
    const RunScript::Step& step = currentStep();
    const bool ack = type == KelvoEnums::MessageAck;
    const bool nack = type == KelvoEnums::MessageNack;
    // Any frame other than an acknowledge or a refusal is an answer. Every answer is counted, the
    // first five are kept for quoting, and for an expect step only the first matching answer is
    // recorded.
    if (!ack && !nack) {
        ++m_answerCount;
        if (m_answers.size() < MAX_QUOTED_FRAMES)
            m_answers << answer;
        if (step.kind == RunScript::StepExpect && !m_answerMatched
            && step.answer.matches(answer.text)) {
            m_answerMatched = true;
            m_matched = answer;
        }
        return;
    }
    // An acknowledge or refusal decides the step: send needs an acknowledge, refuse needs a
    // refusal, and expect needs an acknowledge after a matching answer. For example, expect with
    // unmatched answers A and B then an acknowledge fails with "answers A, B".
    m_awaitingAnswer = false;
    const QString answers
        = m_answers.isEmpty() ? QString() : QStringLiteral(" after answers %1").arg(answersText());
    switch (step.kind) {
    case RunScript::StepSend:
        if (ack)
            finishStep(true);
        else
            finishStep(false, QStringLiteral("refused (%1)").arg(quoted(answer)) + answers);
        return;
    case RunScript::StepRefuse:
        if (nack)
            finishStep(true);
        else
            finishStep(false, QStringLiteral("acknowledged (%1)").arg(quoted(answer)) + answers);
        return;
    case RunScript::StepExpect:
        if (nack)
            finishStep(false, QStringLiteral("refused (%1)").arg(quoted(answer)) + answers);
        else if (m_answerMatched)
            finishStep(true);
        else if (m_answers.isEmpty())
            finishStep(false, QStringLiteral("no answer before the acknowledge"));
        else
            finishStep(false, QStringLiteral("answers %1").arg(answersText()));
        return;
    case RunScript::StepEvent:
    case RunScript::StepWait:
        return;
    }
}

void ScriptRunner::onEvent(const ReceivedFrame& event)
{
    // A direct match is possible only while an event step is still waiting with its timer running.
    // Every other event is queued for later steps.
    if (m_stepActive && currentStep().kind == RunScript::StepEvent && m_stepTimer.isActive()
        && currentStep().answer.matches(event.text)) {
        m_matched = event;
        finishStep(true);
        return;
    }
    m_events.enqueue(event);
    m_eventChars += event.text.size() + event.reading.size();
    // Trims oldest-first to 10000 frames and 2 Mi characters. With 10000 frames queued, one more
    // event drops the oldest and counts it.
    while (m_events.size() > MAX_PENDING_EVENTS || m_eventChars > MAX_PENDING_EVENT_CHARS) {
        const ReceivedFrame dropped = m_events.dequeue();
        m_eventChars -= dropped.text.size() + dropped.reading.size();
        ++m_droppedEvents;
    }
}

bool ScriptRunner::takeEvent(const RunScript::Matcher& matcher)
{
    // Takes the earliest matching event in arrival order and returns its characters to the budget.
    // Later events stay queued for other steps.
    for (auto it = m_events.begin(); it != m_events.end(); ++it) {
        if (matcher.matches(it->text)) {
            m_eventChars -= it->text.size() + it->reading.size();
            m_matched = *it;
            m_events.erase(it);
            return true;
        }
    }
    return false;
}

QString ScriptRunner::answersText() const
{
    // Quotes the kept answers against the full count, e.g. 7 answers give five quoted and " and 2
    // more".
    return quotedList(m_answers, m_answerCount);
}

void ScriptRunner::finishStep(bool passed, const QString& detail)
{
    // The first outcome wins: a late timer, answer or lost connection after the step has finished
    // returns here.
    if (!m_stepActive)
        return;
    m_stepActive = false;
    m_awaitingAnswer = false;
    m_stepTimer.stop();
    StepResult result;
    result.run = m_run;
    result.stepIndex = m_stepIndex;
    result.passed = passed;
    result.nanoseconds = m_stepClock.nsecsElapsed();
    result.detail = detail;
    // A matched frame is quoted only with decoding on. Send and refuse steps leave m_matched
    // empty, so they quote nothing.
    if (passed && m_answerDecoder && !m_matched.text.isEmpty())
        result.matched = quoted(m_matched);
    emit stepFinished(result);
    scheduleNextStep();
}

} // namespace Cli
} // namespace Velmar
