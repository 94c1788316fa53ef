// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "LogModel.h"
#include "StatusPanel.h"

#include <KelvoDriver/Error.h>
#include <KelvoDriver/Listener.h>

#include <QColor>
#include <QElapsedTimer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAbstractItemModel;
class QComboBox;
class QPushButton;
class QSignalMapper;
class QTimer;
QT_END_NAMESPACE

namespace Velmar {
namespace KelvoDriver {
class Driver;
class Message;
}

namespace Tester {

class ConnectionInputs;
class LogView;
class SendLine;

/**
 * The page where a user works with one gateway: an event connection opened and
 * closed by a button, three send lines that write frames on the command connection
 * (once or on a repeat timer) and a log of everything the gateway sends back.
 *
 * The tab owns its driver and listens to it; every callback becomes colours,
 * label texts and log rows. It is made of a ConnectionInputs row, a StatusPanel, three
 * SendLine rows and a LogView over a LogModel, and keeps what they share: the histories,
 * the repeat timers, the settings and what is refused.
 */
class KelvoTab : public QWidget, public KelvoDriver::Listener
{
    Q_OBJECT

public:
    /** The log never holds more rows than this; the oldest go first. */
    static const int LOG_MAX_ROWS = LogModel::MAX_ROWS;
    static const int LINE_COUNT = 3;
    static const QString& RED_STYLE;
    static const QString& GREEN_STYLE;
    /** Marks input the tab refused to act on (an impossible port, a frame too short). */
    static const QString& INVALID_STYLE;
    /** Text colour of a log row whose frame the gateway refused. */
    static const QColor& REFUSED_ROW_COLOR;

    explicit KelvoTab(QWidget* parent = nullptr);
    ~KelvoTab() override;

    /** Copies the histories, selections and ticks into TesterSettings and saves them. */
    void saveToSettings();

    KelvoDriver::Driver* driver() const;
    /** The log: date and time, type, priority, frame and meaning of every row. */
    const QAbstractItemModel* logModel() const;
    /** Names the open project's devices in the log's meanings; an empty directory names none. */
    void setDeviceDirectory(const Commissioning::DeviceDirectory& directory);
    /** Puts the selected log rows on the clipboard as text, one line each. */
    void copySelectedRows() const;

    /** The part of a "host:port" text before the first ":". */
    static QString hostOf(const QString& text);
    /**
     * The decimal number after the first ":", or 20000 when there is no ":" or the
     * rest is not a number. The number is returned as written, possibly out of the
     * TCP range: see isValidPort().
     */
    static int portOf(const QString& text);
    static bool isValidPort(int port);
    /** "Command", "Event", "NTY" or "SS" for connection types 1 to 4, else empty. */
    static QString connectionTypeText(int type);

    void connected(const KelvoDriver::Driver* driver, bool monitor) override;
    void authenticated(const KelvoDriver::Driver* driver, bool monitor) override;
    void disconnected(const KelvoDriver::Driver* driver, bool monitor) override;
    void messageReceived(const KelvoDriver::Driver* driver, const KelvoDriver::Message& message,
                         const KelvoDriver::Message& source, bool monitor) override;
    void communicationError(const KelvoDriver::Driver* driver, bool monitor,
                            const KelvoDriver::Error& error) override;
    void connectionError(const KelvoDriver::Driver* driver, bool monitor,
                         const KelvoDriver::Error& error) override;

private slots:
    void onSend(int line);
    void onEditingFinished(QWidget* widget);
    void onOpenMonitorClicked();
    void onCloseActionSockedClicked();
    void onSettingsCleared();
    void onClearLogList();
    void onTimer1Tick();
    void onTimer2Tick();
    void onTimer3Tick();
    void onLoopCheck1StateChanged(int state);
    void onLoopCheck2StateChanged(int state);
    void onLoopCheck3StateChanged(int state);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Shown = StatusPanel::Shown;
    using LabelState = StatusPanel::LabelState;

    // The frame a send line handed to the driver last, until the gateway answers it or
    // the connection drops it.
    struct UnansweredFrame
    {
        bool waiting = false;
        QString text;
        int priority = 0;
        QElapsedTimer since;
    };

    void setUpHistoryBox(QComboBox* box);
    /** Whether @p box's current text is one the tab would act on, and so worth keeping. */
    bool isAcceptedInput(const QComboBox* box) const;
    void rememberConnectionInputs();
    void retranslate();
    void loadFromSettings();

    void sendLine(int line);
    void onLoopTick(int line);
    bool isAwaitingAnswer(int line) const;
    void noteAnswer(const KelvoDriver::Message& source);
    void forgetUnansweredFrames();
    void stopLoop(int line);
    void stopLineTimer(int line);
    void closeCommandConnection();
    bool anyTimerRunning() const;
    void enableIdleLines();
    bool checkConnectionInputs(bool monitor);
    static bool isUsablePassword(const QString& password, bool hmac);
    bool checkFrame(int line);
    void showLiveCommandState();
    void withdrawSettledRefusals();

    void showMonitorState(bool connected, bool authenticated, const KelvoDriver::Error& error);
    void showCommandState(bool connected, bool authenticated, const KelvoDriver::Error& error);

    QList<QComboBox*> historyBoxes() const;
    static void fillList(QComboBox* box, const QStringList& list, int current);
    static QStringList listOf(const QComboBox* box);

    KelvoDriver::Driver* m_driver = nullptr;
    QSignalMapper* m_editMapper = nullptr;
    QSignalMapper* m_sendMapper = nullptr;

    ConnectionInputs* m_inputs = nullptr;
    StatusPanel* m_status = nullptr;
    SendLine* m_lines[LINE_COUNT] = {};
    QTimer* m_timers[LINE_COUNT] = {};
    UnansweredFrame m_unanswered[LINE_COUNT];

    QPushButton* m_clearButton = nullptr;
    LogView* m_logView = nullptr;
    LogModel* m_logModel = nullptr;
};

} // namespace Tester
} // namespace Velmar
