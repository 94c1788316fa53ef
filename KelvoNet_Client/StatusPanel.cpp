// SPDX-License-Identifier: BSD-3-Clause
#include "StatusPanel.h"

#include "StatusLabel.h"

#include <QEvent>
#include <QGridLayout>
#include <QPushButton>

namespace Velmar {
namespace Tester {

using KelvoDriver::Error;

// The "*" selector applies the background to the widget and to everything inside it.
const QString StatusPanel::RED_STYLE = QStringLiteral("* { background-color: rgb(255,0,0) }");
const QString StatusPanel::GREEN_STYLE = QStringLiteral("* { background-color: rgb(0,255,0) }");
const QString StatusPanel::INVALID_STYLE
    = QStringLiteral("* { background-color: rgb(255,165,0) }");

// A state, an error and its detail.
static const int STATUS_LINES = 3;

// Lays out a 2×2 grid: row 0 holds the event button and event label, row 1 holds Close Send and
// the command label. Both labels start green, which matches the default Disconnected LabelState.
// retranslate() then writes the texts for those stored states.
StatusPanel::StatusPanel(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto makeLabel = [this](const QString& name) {
        auto* label = new StatusLabel(this);
        label->setObjectName(name);
        label->setStyleSheet(GREEN_STYLE);
        return label;
    };
    auto makeButton = [this](const QString& name) {
        auto* button = new QPushButton(this);
        button->setObjectName(name);
        // The fixed 160×30 size keeps the button column steady while texts change between "Open
        // Event", "Connecting..." and "Close Event".
        button->setFixedSize(160, 30);
        return button;
    };

    m_eventButton = makeButton(QStringLiteral("eventButton"));
    m_eventButton->setStyleSheet(GREEN_STYLE);
    m_eventLabel = makeLabel(QStringLiteral("eventLabel"));
    m_closeSendButton = makeButton(QStringLiteral("closeSendButton"));
    // Close Send starts disabled, and nothing in this class enables it.
    m_closeSendButton->setEnabled(false);
    m_commandLabel = makeLabel(QStringLiteral("commandLabel"));
    // The labels keep one height whatever they say: a long error pushes nothing apart.
    const int labelHeight
        = qMax(30, STATUS_LINES * m_commandLabel->fontMetrics().lineSpacing() + 4);
    // The height fits three text lines plus 4 pixels. A line spacing of 16 gives 52; a spacing of
    // 8 gives 28, which the floor raises to 30.
    m_eventLabel->setFixedHeight(labelHeight);
    m_commandLabel->setFixedHeight(labelHeight);

    layout->addWidget(m_eventButton, 0, 0);
    layout->addWidget(m_eventLabel, 0, 1);
    layout->addWidget(m_closeSendButton, 1, 0);
    layout->addWidget(m_commandLabel, 1, 1);
    retranslate();
}

QPushButton* StatusPanel::eventButton() const
{
    return m_eventButton;
}

QPushButton* StatusPanel::closeSendButton() const
{
    return m_closeSendButton;
}

const StatusPanel::LabelState& StatusPanel::eventState() const
{
    return m_eventState;
}

const StatusPanel::LabelState& StatusPanel::commandState() const
{
    return m_commandState;
}

// On a language change, the texts are rebuilt from the stored states before the base class handles
// the event.
void StatusPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Repaints both labels from m_eventState and m_commandState, so a language switch shows the same
// states in the new language.
void StatusPanel::retranslate()
{
    paintEventTexts();
    m_closeSendButton->setText(tr("Close Send"));
    paintCommandText();
}

// The line number is reset to 0 because the event label never shows a send line. Closing leaves
// both colours as they were. A refusal turns only the label orange; the button keeps its current
// colour.
void StatusPanel::setEventState(Shown shown, const Error& error, const QString& detail)
{
    m_eventState.shown = shown;
    m_eventState.error = error;
    m_eventState.detail = detail;
    m_eventState.line = 0;
    switch (shown) {
    case Shown::Disconnected:
        m_eventButton->setStyleSheet(GREEN_STYLE);
        m_eventLabel->setStyleSheet(GREEN_STYLE);
        break;
    case Shown::Connecting:
    case Shown::Authenticating:
    case Shown::Connected:
        m_eventButton->setStyleSheet(RED_STYLE);
        m_eventLabel->setStyleSheet(RED_STYLE);
        break;
    case Shown::Closing:
        break;
    case Shown::InvalidPort:
    case Shown::NonNumericPassword:
    case Shown::NoFrame:
    case Shown::ShortFrame:
        m_eventLabel->setStyleSheet(INVALID_STYLE);
        break;
    }
    paintEventTexts();
}

void StatusPanel::setCommandState(Shown shown, const Error& error)
{
    LabelState state;
    state.shown = shown;
    state.error = error;
    setCommandState(state);
}

// The command label's colour is chosen as follows: refusals are orange, Disconnected is green, and
// every other state is red. Unlike the event label, this includes Closing.
void StatusPanel::setCommandState(const LabelState& state)
{
    m_commandState = state;
    if (isRefusal(state.shown))
        m_commandLabel->setStyleSheet(INVALID_STYLE);
    else if (state.shown == Shown::Disconnected)
        m_commandLabel->setStyleSheet(GREEN_STYLE);
    else
        m_commandLabel->setStyleSheet(RED_STYLE);
    paintCommandText();
}

// True for the four refusal states, which are the last four values of Shown.
bool StatusPanel::isRefusal(Shown shown)
{
    return shown == Shown::InvalidPort || shown == Shown::NonNumericPassword
           || shown == Shown::NoFrame || shown == Shown::ShortFrame;
}

// When a Disconnected state carries an error, its message goes on a second paragraph after "\n".
// StatusLabel trims each paragraph, so the space before the newline is not drawn.
void StatusPanel::paintEventTexts()
{
    const LabelState& state = m_eventState;
    switch (state.shown) {
    case Shown::Disconnected:
        m_eventButton->setText(tr("Open Event"));
        m_eventLabel->setStatusText(state.error.errorType() != Error::ErrorNone
                                  ? tr("Event Disconnected \n%1").arg(state.error.errorMessage())
                                  : tr("Event Disconnected"));
        break;
    case Shown::Connecting:
        m_eventButton->setText(tr("Connecting..."));
        m_eventLabel->setStatusText(tr("Connecting..."));
        break;
    case Shown::Closing:
        m_eventButton->setText(tr("Closing..."));
        m_eventLabel->setStatusText(tr("Closing..."));
        break;
    case Shown::Authenticating:
        // While authenticating, the button already reads "Close Event", the same as when
        // connected.
        m_eventButton->setText(tr("Close Event"));
        m_eventLabel->setStatusText(tr("Authenticating..."));
        break;
    case Shown::Connected:
        m_eventButton->setText(tr("Close Event"));
        m_eventLabel->setStatusText(tr("Event Connected"));
        break;
    case Shown::InvalidPort:
        m_eventButton->setText(tr("Open Event"));
        m_eventLabel->setStatusText(tr("Event Invalid port: %1").arg(state.detail));
        break;
    case Shown::NonNumericPassword:
        m_eventButton->setText(tr("Open Event"));
        m_eventLabel->setStatusText(tr("Event Invalid password: digits only without HMAC"));
        break;
    // These states leave the event button and label texts unchanged.
    case Shown::NoFrame:
    case Shown::ShortFrame:
        // Frames are refused on the command connection only.
        break;
    }
}

void StatusPanel::paintCommandText()
{
    const LabelState& state = m_commandState;
    // The prefix is not translated. Connecting and Closing are shown without it.
    const QString prefix = QStringLiteral("Command ");
    switch (state.shown) {
    case Shown::Disconnected:
        m_commandLabel->setStatusText(
            prefix
            + (state.error.errorType() != Error::ErrorNone
                   ? tr("Disconnected \n%1").arg(state.error.errorMessage())
                   : tr("Disconnected")));
        break;
    case Shown::Connecting:
        m_commandLabel->setStatusText(tr("Connecting..."));
        break;
    case Shown::Closing:
        m_commandLabel->setStatusText(tr("Closing..."));
        break;
    case Shown::Authenticating:
        m_commandLabel->setStatusText(prefix + tr("Authenticating..."));
        break;
    case Shown::Connected:
        m_commandLabel->setStatusText(prefix + tr("Connected"));
        break;
    case Shown::InvalidPort:
        m_commandLabel->setStatusText(prefix + tr("Invalid port: %1").arg(state.detail));
        break;
    case Shown::NonNumericPassword:
        m_commandLabel->setStatusText(prefix
                                + tr("Invalid password: digits only without HMAC"));
        break;
    case Shown::NoFrame:
        m_commandLabel->setStatusText(prefix + tr("line %1: no frame to send").arg(state.line));
        break;
    case Shown::ShortFrame:
        // A two-argument arg() fills %1 and %2 in a single pass, so a frame text that contains
        // "%1" or "%2" is not substituted again.
        m_commandLabel->setStatusText(
            prefix
            + tr("line %1: frame too short to send: %2")
                  .arg(QString::number(state.line), state.detail));
        break;
    }
}

} // namespace Tester
} // namespace Velmar
