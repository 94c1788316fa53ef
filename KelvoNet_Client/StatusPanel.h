// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <KelvoDriver/Error.h>

#include <QWidget>

QT_BEGIN_NAMESPACE
class QPushButton;
QT_END_NAMESPACE

namespace Velmar {
namespace Tester {

class StatusLabel;

/**
 * The state of a tab's two connections: the event button with the event label, the
 * "Close Send" button with the command label. Each label shows a state, and keeps it so
 * that a language change repaints the same state; the owner decides the states.
 */
class StatusPanel : public QWidget
{
    Q_OBJECT

public:
    static const QString RED_STYLE;
    static const QString GREEN_STYLE;
    /** Marks input the tab refused to act on (an impossible port, a frame too short). */
    static const QString INVALID_STYLE;

    enum class Shown {
        Disconnected,
        Connecting,
        Closing,
        Authenticating,
        Connected,
        // Refusals: input the tab would not act on, shown in orange.
        InvalidPort,
        NonNumericPassword,
        NoFrame,
        ShortFrame
    };
    struct LabelState
    {
        Shown shown = Shown::Disconnected;
        KelvoDriver::Error error;
        // What a refusal is about: the port or the frame, and the frame's send line.
        QString detail;
        int line = 0;
    };

    explicit StatusPanel(QWidget* parent = nullptr);

    QPushButton* eventButton() const;
    QPushButton* closeSendButton() const;

    const LabelState& eventState() const;
    const LabelState& commandState() const;
    void setEventState(Shown shown, const KelvoDriver::Error& error = KelvoDriver::Error(),
                       const QString& detail = QString());
    void setCommandState(Shown shown, const KelvoDriver::Error& error = KelvoDriver::Error());
    void setCommandState(const LabelState& state);
    static bool isRefusal(Shown shown);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void paintEventTexts();
    void paintCommandText();

    QPushButton* m_eventButton = nullptr;
    StatusLabel* m_eventLabel = nullptr;
    QPushButton* m_closeSendButton = nullptr;
    StatusLabel* m_commandLabel = nullptr;
    LabelState m_eventState;
    LabelState m_commandState;
};

} // namespace Tester
} // namespace Velmar
