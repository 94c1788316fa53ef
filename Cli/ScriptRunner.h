// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "ConnectionOptions.h"
#include "RunScript.h"

#include <KelvoDriver/KelvoEnums.h>
#include <KelvoDriver/Listener.h>
#include <KelvoDriver/TrafficObserver.h>

#include <QElapsedTimer>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace Velmar {
namespace Commissioning {
class DeviceDirectory;
}
namespace KelvoDriver {
class FrameDecoder;
}

namespace Cli {

/**
 * Runs the steps of a script against a gateway, one after the other, over the
 * command connection of one driver and the event connection of another.
 *
 * Both connections are opened and authenticated before the first step, and only
 * when the script needs them. Every event frame is kept, in arrival order, from
 * the start of each run until an event step takes it, so that an event caused
 * by an earlier step is never missed. A command step that gets no acknowledge in
 * time fails, and the command connection is opened afresh for the next one, so
 * that a late acknowledge cannot pass for another frame's. Once a connection is
 * lost, the rest of the steps fail with its reason.
 */
class ScriptRunner : public QObject, public KelvoDriver::Listener
{
    Q_OBJECT

public:
    /** The most event frames kept for later steps; the oldest go first. */
    static constexpr int MAX_PENDING_EVENTS = 10000;
    /** ...and the most text they may hold, in characters. */
    static constexpr int MAX_PENDING_EVENT_CHARS = 2 * 1024 * 1024;
    /** The most answers a failure message quotes. */
    static constexpr int MAX_QUOTED_FRAMES = 5;
    /** Longest frame a failure message quotes, in characters; longer ones are cut. */
    static constexpr int MAX_QUOTED_FRAME_CHARS = 200;

    struct StepResult
    {
        int run = 0;       ///< from 1
        int stepIndex = 0; ///< into the script's steps
        bool passed = false;
        qint64 nanoseconds = 0;
        /** Why it failed: what came instead, printable. Empty when it passed. */
        QString detail;
        /** With decoding, the frame an expect or event step matched and its meaning. */
        QString matched;
    };

    /**
     * @p timeoutMs bounds each command step, event steps without "within" and
     * each connection's set-up (never less than DEFAULT_TIMEOUT_MS for the set-up).
     */
    ScriptRunner(const RunScript& script, const ConnectionOptions& connection, int timeoutMs,
                 int runs, QObject* parent = nullptr);
    ~ScriptRunner() override;

    static constexpr int DEFAULT_TIMEOUT_MS = 5000;

    /**
     * Adds what each received frame means for the devices (FrameDecoder) to the
     * frames a failure quotes and to the frame an expect or event step matched.
     */
    void setDecoding(bool decoding);
    /** Names the project's device after each decoded frame; null names none. */
    void setDeviceDirectory(std::shared_ptr<const Commissioning::DeviceDirectory> directory)
    {
        m_directory = std::move(directory);
    }

    /** Tells @p observer of every frame both connections carry (see Driver). Not owned. */
    void setTrafficObserver(KelvoDriver::TrafficObserver* observer) { m_observer = observer; }

    /** Opens the connections the script needs, then runs it. */
    void start();

    void authenticated(const KelvoDriver::Driver* driver, bool monitor) override;
    void disconnected(const KelvoDriver::Driver* driver, bool monitor) override;
    void messageReceived(const KelvoDriver::Driver* driver, const KelvoDriver::Message& message,
                         const KelvoDriver::Message& source, bool monitor) override;
    void communicationError(const KelvoDriver::Driver* driver, bool monitor,
                            const KelvoDriver::Error& error) override;
    void connectionError(const KelvoDriver::Driver* driver, bool monitor,
                         const KelvoDriver::Error& error) override;

signals:
    /** A connection could not be opened or authenticated before the first step. */
    void setUpFailed(const QString& message);
    void runStarted(int run);
    void stepFinished(const Velmar::Cli::ScriptRunner::StepResult& result);
    /** Every step of every run has a result (or the runs stopped after a lost connection). */
    void finished();

private:
    struct ReceivedFrame
    {
        QString text;
        /** What the frame means, when decoding. */
        QString reading;
    };

    enum Phase { PhaseIdle, PhaseSettingUp, PhaseRunning, PhaseDone };

    void openCommandConnection();
    void dropCommandConnection();
    bool isCurrent(const KelvoDriver::Driver* driver, bool monitor) const;
    void onConnectionFailed(const KelvoDriver::Driver* driver, bool monitor,
                            const QString& message);
    void onConnectTimeout();
    void beginRun();
    void scheduleNextStep();
    void runStep();
    void sendCurrentFrame();
    void onStepTimeout();
    ReceivedFrame received(const KelvoDriver::Message& message, KelvoDriver::FrameDecoder* decoder) const;
    static QString quoted(const ReceivedFrame& frame);
    static QString quotedList(const QList<ReceivedFrame>& frames, int total);
    void onAnswer(const ReceivedFrame& answer, KelvoDriver::KelvoEnums::MessageType type);
    void onEvent(const ReceivedFrame& event);
    bool takeEvent(const RunScript::Matcher& matcher);
    void finishStep(bool passed, const QString& detail = QString());
    const RunScript::Step& currentStep() const;
    int eventTimeLimit() const;
    QString answersText() const;

    const RunScript& m_script;
    ConnectionOptions m_connection;
    int m_timeoutMs;
    int m_runs;

    Phase m_phase = PhaseIdle;
    KelvoDriver::TrafficObserver* m_observer = nullptr;
    std::unique_ptr<KelvoDriver::Driver> m_commandDriver;
    std::unique_ptr<KelvoDriver::Driver> m_eventDriver;
    bool m_commandReady = false;
    bool m_eventReady = false;
    // Bumped whenever a driver is replaced, so that a deferred report of the old one is dropped.
    int m_commandGeneration = 0;
    QString m_lostReason;
    QTimer m_connectTimer;

    int m_run = 0;
    int m_stepIndex = -1;
    bool m_stepActive = false;
    bool m_awaitingAnswer = false;
    QElapsedTimer m_stepClock;
    QTimer m_stepTimer;
    QList<ReceivedFrame> m_answers;
    int m_answerCount = 0;
    bool m_answerMatched = false;
    ReceivedFrame m_matched;

    QQueue<ReceivedFrame> m_events;
    qint64 m_eventChars = 0;
    int m_droppedEvents = 0;

    // One each: an energy series is read frame by frame on the connection that brings it.
    std::unique_ptr<KelvoDriver::FrameDecoder> m_answerDecoder;
    std::unique_ptr<KelvoDriver::FrameDecoder> m_eventDecoder;
    std::shared_ptr<const Commissioning::DeviceDirectory> m_directory;
};

} // namespace Cli
} // namespace Velmar
