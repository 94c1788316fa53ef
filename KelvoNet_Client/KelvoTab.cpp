// SPDX-License-Identifier: BSD-3-Clause
#include "KelvoTab.h"

#include "ConnectionInputs.h"
#include "LogView.h"
#include "SendLine.h"
#include "TesterSettings.h"

#include <KelvoDriver/Driver.h>
#include <KelvoDriver/KelvoEnums.h>
#include <KelvoDriver/Message.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalMapper>
#include <QStringListModel>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace Velmar {
namespace Tester {

using KelvoDriver::Driver;
using KelvoDriver::Error;
using KelvoDriver::KelvoEnums;
using KelvoDriver::Message;

// References, so that they are bound before any other file's statics could read them.
const QString& KelvoTab::RED_STYLE = StatusPanel::RED_STYLE;
const QString& KelvoTab::GREEN_STYLE = StatusPanel::GREEN_STYLE;
const QString& KelvoTab::INVALID_STYLE = StatusPanel::INVALID_STYLE;
const QColor& KelvoTab::REFUSED_ROW_COLOR = LogModel::REFUSED_ROW_COLOR;

static const int DEFAULT_PORT = 20000;
// The outgoing queue drops shorter frames without a word.
static const int MIN_FRAME_LENGTH = 4;

// Judged as the driver will see it, normalised.
static bool isSendable(const QString& typedFrame)
{
    return Message(typedFrame).text.size() >= MIN_FRAME_LENGTH;
}

KelvoTab::KelvoTab(QWidget* parent)
    : QWidget(parent)
{
    for (int i = 0; i < LINE_COUNT; ++i) {
        m_timers[i] = new QTimer(this);
        m_timers[i]->setObjectName(QStringLiteral("timer%1").arg(i + 1));
    }
    m_driver = new Driver(this);
    m_driver->registerListener(this);
    m_editMapper = new QSignalMapper(this);
    m_sendMapper = new QSignalMapper(this);

    auto* mainLayout = new QVBoxLayout(this);
    // Every pixel counts: a 1024 pixel wide window must hold the longest translations.
    mainLayout->setContentsMargins(6, 6, 6, 6);
    m_inputs = new ConnectionInputs(this);
    mainLayout->addWidget(m_inputs);

    auto* middle = new QHBoxLayout;
    m_status = new StatusPanel(this);
    middle->addWidget(m_status, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    for (int i = 0; i < LINE_COUNT; ++i) {
        m_lines[i] = new SendLine(i + 1, this);
        lines->addWidget(m_lines[i]);
    }
    middle->addLayout(lines, 1);
    mainLayout->addLayout(middle);
    // The send lines are spaced to match the two rows of state labels.
    const int statusHeight = m_status->sizeHint().height();
    const int rowHeight = lines->itemAt(0)->sizeHint().height();
    const int gaps = LINE_COUNT - 1;
    const int lineSpacing = (statusHeight - LINE_COUNT * rowHeight + gaps - 1) / gaps;
    lines->setSpacing(qMax(lineSpacing, mainLayout->spacing()));

    auto* clearRow = new QHBoxLayout;
    clearRow->addStretch(1);
    m_clearButton = new QPushButton(this);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    clearRow->addWidget(m_clearButton);
    mainLayout->addLayout(clearRow);

    m_logView = new LogView(this);
    m_logView->setObjectName(QStringLiteral("logView"));
    mainLayout->addWidget(m_logView, 1);

    connect(m_status->eventButton(), SIGNAL(clicked()), this, SLOT(onOpenMonitorClicked()));
    connect(m_status->closeSendButton(), SIGNAL(clicked()),
            this, SLOT(onCloseActionSockedClicked()));
    connect(m_lines[0]->loopCheck(), SIGNAL(stateChanged(int)),
            this, SLOT(onLoopCheck1StateChanged(int)));
    connect(m_lines[1]->loopCheck(), SIGNAL(stateChanged(int)),
            this, SLOT(onLoopCheck2StateChanged(int)));
    connect(m_lines[2]->loopCheck(), SIGNAL(stateChanged(int)),
            this, SLOT(onLoopCheck3StateChanged(int)));

    for (QComboBox* box : historyBoxes())
        setUpHistoryBox(box);

    m_logModel = new LogModel(this);
    m_logView->setModel(m_logModel);
    connect(m_clearButton, SIGNAL(clicked()), this, SLOT(onClearLogList()));

    for (int i = 0; i < LINE_COUNT; ++i) {
        connect(m_lines[i]->sendButton(), SIGNAL(clicked()), m_sendMapper, SLOT(map()));
        m_sendMapper->setMapping(m_lines[i]->sendButton(), i + 1);
    }

    retranslate();
    loadFromSettings();

    connect(m_editMapper, SIGNAL(mapped(QWidget*)), this, SLOT(onEditingFinished(QWidget*)));
    connect(m_sendMapper, SIGNAL(mapped(int)), this, SLOT(onSend(int)));
    connect(TesterSettings::instance(), SIGNAL(cleared()), this, SLOT(onSettingsCleared()));
    connect(m_timers[0], SIGNAL(timeout()), this, SLOT(onTimer1Tick()));
    connect(m_timers[1], SIGNAL(timeout()), this, SLOT(onTimer2Tick()));
    connect(m_timers[2], SIGNAL(timeout()), this, SLOT(onTimer3Tick()));
    // A refusal must not outlive its cause: once the input is mended, the label shows the
    // connection again.
    for (QComboBox* box : historyBoxes()) {
        connect(box, &QComboBox::editTextChanged, this, [this] { withdrawSettledRefusals(); });
    }
    connect(m_inputs->hmacCheck(), &QCheckBox::toggled, this,
            [this] { withdrawSettledRefusals(); });
}

KelvoTab::~KelvoTab()
{
    for (QTimer* timer : m_timers)
        timer->stop();
    // The driver may report its connections closing while it is torn down; this
    // object must no longer hear about it.
    m_driver->unregisterListener(this);
    delete m_driver;
    m_driver = nullptr;
}

void KelvoTab::setUpHistoryBox(QComboBox* box)
{
    // onEditingFinished keeps the history; the box must not add entries of its own.
    box->setInsertPolicy(QComboBox::NoInsert);
    if (QCompleter* completer = box->completer()) {
        // Passwords and frames differ by case; Return must not swap "Secret" for "secret".
        completer->setCaseSensitivity(Qt::CaseSensitive);
        // The history is offered in a list, never written into the text: what goes to a
        // plant is what the user typed or picked.
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->popup()->installEventFilter(this);
    }
    connect(box->lineEdit(), SIGNAL(editingFinished()), m_editMapper, SLOT(map()));
    m_editMapper->setMapping(box->lineEdit(), box);
}

QList<QComboBox*> KelvoTab::historyBoxes() const
{
    QList<QComboBox*> boxes{m_inputs->hostBox(), m_inputs->passwordBox()};
    for (const SendLine* line : m_lines)
        boxes.append(line->frameBox());
    return boxes;
}

KelvoDriver::Driver* KelvoTab::driver() const
{
    return m_driver;
}

QString KelvoTab::hostOf(const QString& text)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    return colon < 0 ? text : text.left(colon);
}

int KelvoTab::portOf(const QString& text)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return DEFAULT_PORT;
    bool ok = false;
    const int port = text.mid(colon + 1).toInt(&ok, 10);
    return ok ? port : DEFAULT_PORT;
}

bool KelvoTab::isValidPort(int port)
{
    return port > 0 && port <= 65535;
}

QString KelvoTab::connectionTypeText(int type)
{
    switch (type) {
    case KelvoEnums::ConnectionTypeAction:
        return QStringLiteral("Command");
    case KelvoEnums::ConnectionTypeMonitor:
        return QStringLiteral("Event");
    case KelvoEnums::ConnectionTypeNotify:
        return QStringLiteral("NTY");
    case KelvoEnums::ConnectionTypeScenario:
        return QStringLiteral("SS");
    default:
        return QString();
    }
}

void KelvoTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

bool KelvoTab::eventFilter(QObject* watched, QEvent* event)
{
    // A press outside a history popup only closes it, and the click is lost: a click on
    // Send (or any button of the tab) must still do what it says.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* popup = qobject_cast<QWidget*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (popup && popup->isVisible() && mouse->button() == Qt::LeftButton
            && !popup->rect().contains(mouse->pos())) {
            auto* button
                = qobject_cast<QAbstractButton*>(QApplication::widgetAt(mouse->globalPos()));
            if (button && isAncestorOf(button) && button->isEnabled()) {
                popup->hide();
                button->click();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KelvoTab::retranslate()
{
    m_clearButton->setText(tr("Clear"));
    // The lines are retranslated here, not on their own, so that their columns are aligned
    // after all of them have their new texts.
    for (SendLine* line : m_lines)
        line->retranslate();
    SendLine::alignColumns({m_lines[0], m_lines[1], m_lines[2]});
}

void KelvoTab::fillList(QComboBox* box, const QStringList& list, int current)
{
    static_cast<QStringListModel*>(box->model())->setStringList(list);
    box->setCurrentIndex(current >= 0 && current < list.size() ? current : 0);
}

QStringList KelvoTab::listOf(const QComboBox* box)
{
    return static_cast<const QStringListModel*>(box->model())->stringList();
}

static void selectIndex(QComboBox* box, int index)
{
    // A damaged settings file must not leave a send line without a period or priority.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
}

void KelvoTab::loadFromSettings()
{
    const TesterSettings* settings = TesterSettings::instance();
    fillList(m_inputs->hostBox(), settings->hosts, settings->currentHost);
    fillList(m_inputs->passwordBox(), settings->passwords, settings->currentPassword);
    selectIndex(m_lines[0]->priorityBox(), settings->currentPriority1);
    selectIndex(m_lines[1]->priorityBox(), settings->currentPriority2);
    selectIndex(m_lines[2]->priorityBox(), settings->currentPriority3);
    fillList(m_lines[0]->frameBox(), settings->commands1, settings->currentCommand1);
    fillList(m_lines[1]->frameBox(), settings->commands2, settings->currentCommand2);
    fillList(m_lines[2]->frameBox(), settings->commands3, settings->currentCommand3);
    m_inputs->hmacCheck()->setChecked(settings->hmac);
    m_lines[0]->loopCheck()->setChecked(settings->looped1);
    m_lines[1]->loopCheck()->setChecked(settings->looped2);
    m_lines[2]->loopCheck()->setChecked(settings->looped3);
    selectIndex(m_lines[0]->periodBox(), settings->loopTime1);
    selectIndex(m_lines[1]->periodBox(), settings->loopTime2);
    selectIndex(m_lines[2]->periodBox(), settings->loopTime3);
}

void KelvoTab::saveToSettings()
{
    for (QComboBox* box : historyBoxes()) {
        if (box->hasFocus() || box->lineEdit()->hasFocus())
            onEditingFinished(box);
    }

    TesterSettings* settings = TesterSettings::instance();
    settings->currentHost = m_inputs->hostBox()->currentIndex();
    settings->hosts = listOf(m_inputs->hostBox());
    settings->currentPassword = m_inputs->passwordBox()->currentIndex();
    settings->passwords = listOf(m_inputs->passwordBox());
    settings->currentPriority1 = m_lines[0]->priorityBox()->currentIndex();
    settings->currentPriority2 = m_lines[1]->priorityBox()->currentIndex();
    settings->currentPriority3 = m_lines[2]->priorityBox()->currentIndex();
    settings->currentCommand1 = m_lines[0]->frameBox()->currentIndex();
    settings->commands1 = listOf(m_lines[0]->frameBox());
    settings->currentCommand2 = m_lines[1]->frameBox()->currentIndex();
    settings->commands2 = listOf(m_lines[1]->frameBox());
    settings->currentCommand3 = m_lines[2]->frameBox()->currentIndex();
    settings->commands3 = listOf(m_lines[2]->frameBox());
    settings->hmac = m_inputs->isHmac();
    settings->looped1 = m_lines[0]->loopCheck()->isChecked();
    settings->looped2 = m_lines[1]->loopCheck()->isChecked();
    settings->looped3 = m_lines[2]->loopCheck()->isChecked();
    settings->loopTime1 = m_lines[0]->periodBox()->currentIndex();
    settings->loopTime2 = m_lines[1]->periodBox()->currentIndex();
    settings->loopTime3 = m_lines[2]->periodBox()->currentIndex();
    settings->save();
}

void KelvoTab::onEditingFinished(QWidget* widget)
{
    auto* box = qobject_cast<QComboBox*>(widget);
    if (!box)
        return;
    auto* model = qobject_cast<QStringListModel*>(box->model());
    if (!model)
        return;
    QString text = box->currentText();
    // The line edit fixes up a text only when the user leaves it; a text still being
    // edited (the window closing under it) must be fixed up here before it is kept.
    if (const QValidator* validator = box->validator()) {
        int position = 0;
        if (validator->validate(text, position) != QValidator::Acceptable) {
            validator->fixup(text);
            box->setEditText(text);
        }
    }
    if (text.trimmed().isEmpty())
        return;
    // Input the tab refuses to act on would come back from the history to be refused again.
    if (!isAcceptedInput(box))
        return;
    int row = model->stringList().indexOf(text);
    if (row < 0) {
        row = model->rowCount();
        model->insertRows(row, 1);
        model->setData(model->index(row), text);
    }
    // What was typed last is what the next start shows.
    if (box->currentIndex() != row)
        box->setCurrentIndex(row);
}

bool KelvoTab::isAcceptedInput(const QComboBox* box) const
{
    const QString text = box->currentText();
    if (box == m_inputs->hostBox())
        return isValidPort(portOf(text));
    if (box == m_inputs->passwordBox())
        return isUsablePassword(text, m_inputs->isHmac());
    return isSendable(text);
}

void KelvoTab::rememberConnectionInputs()
{
    // What a connection was opened with is worth keeping, typed before HMAC was ticked or not.
    onEditingFinished(m_inputs->hostBox());
    onEditingFinished(m_inputs->passwordBox());
}

bool KelvoTab::checkConnectionInputs(bool monitor)
{
    LabelState refusal;
    const int port = portOf(m_inputs->hostText());
    if (!isValidPort(port)) {
        refusal.shown = Shown::InvalidPort;
        refusal.detail = QString::number(port);
    } else if (!isUsablePassword(m_inputs->password(), m_inputs->isHmac())) {
        refusal.shown = Shown::NonNumericPassword;
    } else {
        return true;
    }
    if (monitor)
        m_status->setEventState(refusal.shown, Error(), refusal.detail);
    else
        m_status->setCommandState(refusal);
    return false;
}

bool KelvoTab::isUsablePassword(const QString& password, bool hmac)
{
    // The numeric method turns the password into a number; any other text (or a number too
    // long for it) would give the gateway a meaningless answer. An empty one is for
    // gateways that ask for none.
    if (hmac || password.isEmpty())
        return true;
    const bool digits = std::all_of(password.cbegin(), password.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    bool fits = false;
    password.toLongLong(&fits, 10);
    return digits && fits;
}

bool KelvoTab::checkFrame(int line)
{
    const QString typed = m_lines[line - 1]->frameText();
    if (isSendable(typed))
        return true;
    LabelState refusal;
    refusal.shown = typed.trimmed().isEmpty() ? Shown::NoFrame : Shown::ShortFrame;
    refusal.detail = typed.trimmed();
    refusal.line = line;
    m_status->setCommandState(refusal);
    return false;
}

void KelvoTab::withdrawSettledRefusals()
{
    const bool portValid = isValidPort(portOf(m_inputs->hostText()));
    const bool passwordUsable = isUsablePassword(m_inputs->password(),
                                                 m_inputs->isHmac());
    if ((m_status->eventState().shown == Shown::InvalidPort && portValid)
        || (m_status->eventState().shown == Shown::NonNumericPassword && passwordUsable))
        m_status->setEventState(Shown::Disconnected);

    bool settled = false;
    switch (m_status->commandState().shown) {
    case Shown::InvalidPort:
        settled = portValid;
        break;
    case Shown::NonNumericPassword:
        settled = passwordUsable;
        break;
    case Shown::NoFrame:
    case Shown::ShortFrame:
        settled = isSendable(m_lines[m_status->commandState().line - 1]->frameText());
        break;
    default:
        break;
    }
    if (settled)
        showLiveCommandState();
}

void KelvoTab::showLiveCommandState()
{
    const KelvoEnums::ConnectionStatus status = m_driver->actionConnectionStatus();
    if (status == KelvoEnums::StatusClosed)
        m_status->setCommandState(Shown::Disconnected);
    else if (KelvoEnums::authenticatedStatus(status))
        m_status->setCommandState(Shown::Connected);
    else
        m_status->setCommandState(Shown::Authenticating);
}

void KelvoTab::onSend(int line)
{
    if (line < 1 || line > LINE_COUNT)
        return;
    if (!checkFrame(line))
        return;
    // The host only matters for a connection still to be set up; a live one keeps its label.
    if (m_driver->actionConnectionStatus() == KelvoEnums::StatusClosed
        && !checkConnectionInputs(false))
        return;
    // A refusal of an earlier attempt no longer applies; the connection may be live.
    if (StatusPanel::isRefusal(m_status->commandState().shown))
        showLiveCommandState();
    onEditingFinished(m_lines[line - 1]->frameBox());
    if (m_driver->actionConnectionStatus() == KelvoEnums::StatusClosed)
        rememberConnectionInputs();
    m_lines[line - 1]->setControlsEnabled(false);
    m_inputs->setInputsEnabled(false);
    if (!m_lines[line - 1]->isLooped()) {
        sendLine(line);
        return;
    }
    // The first frame goes out on the first tick, not at once.
    m_timers[line - 1]->start(m_lines[line - 1]->periodMilliseconds());
}

void KelvoTab::sendLine(int line)
{
    const QString frame = m_lines[line - 1]->frameText();
    const Message::Priority priority = m_lines[line - 1]->priority();

    if (m_driver->actionConnectionStatus() == KelvoEnums::StatusClosed) {
        const QString hostText = m_inputs->hostText();
        if (!checkConnectionInputs(false)) {
            stopLineTimer(line);
            return;
        }
        m_status->setCommandState(Shown::Connecting);
        m_driver->setActionConnection(hostOf(hostText), quint16(portOf(hostText)),
                                      m_inputs->isHmac(), m_inputs->password(),
                                      KelvoEnums::ConnectionTypeAction);
    }

    const Message message(frame, priority);
    m_driver->sendMessage(message);

    UnansweredFrame& unanswered = m_unanswered[line - 1];
    unanswered.waiting = true;
    unanswered.text = message.text;
    unanswered.priority = message.priority;
    unanswered.since.start();
}

void KelvoTab::onTimer1Tick()
{
    onLoopTick(1);
}

void KelvoTab::onTimer2Tick()
{
    onLoopTick(2);
}

void KelvoTab::onTimer3Tick()
{
    onLoopTick(3);
}

void KelvoTab::onLoopTick(int line)
{
    // Against a slow or silent gateway every tick would queue one more frame without end:
    // a line waits for the answer to its previous frame instead.
    if (!isAwaitingAnswer(line))
        sendLine(line);
}

bool KelvoTab::isAwaitingAnswer(int line) const
{
    const UnansweredFrame& unanswered = m_unanswered[line - 1];
    if (!unanswered.waiting)
        return false;
    // The driver gives up on a frame after its response time, and may reopen the connection
    // for the frames behind it without saying which one it dropped. Once the frames of all
    // lines could have had their full wait, this one is taken as dropped.
    const qint64 longestWait = qint64(LINE_COUNT + 1) * m_driver->responseTimeout();
    return unanswered.since.elapsed() < longestWait;
}

void KelvoTab::noteAnswer(const Message& source)
{
    // Two lines may wait for the same frame: the answer settles the first of them.
    for (UnansweredFrame& unanswered : m_unanswered) {
        if (unanswered.waiting && unanswered.text == source.text
            && unanswered.priority == source.priority) {
            unanswered.waiting = false;
            return;
        }
    }
}

void KelvoTab::forgetUnansweredFrames()
{
    for (UnansweredFrame& unanswered : m_unanswered)
        unanswered.waiting = false;
}

void KelvoTab::onOpenMonitorClicked()
{
    const bool open = m_driver->monitorConnectionStatus() == KelvoEnums::StatusClosed;
    const QString hostText = m_inputs->hostText();
    if (open && !checkConnectionInputs(true))
        return;

    m_status->eventButton()->setEnabled(false);
    m_inputs->setInputsEnabled(false);
    if (!open) {
        m_status->setEventState(Shown::Closing);
        m_driver->closeMonitorConnection();
        // A link that never connected reports no disconnection: show the close here.
        if (m_status->eventState().shown == Shown::Closing && !m_driver->isMonitorConnected()
            && m_driver->monitorConnectionStatus() == KelvoEnums::StatusClosed) {
            showMonitorState(false, false, Error());
        }
        return;
    }

    rememberConnectionInputs();
    m_status->setEventState(Shown::Connecting);
    m_driver->setMonitorConnection(hostOf(hostText), quint16(portOf(hostText)),
                                   m_inputs->isHmac(), m_inputs->password());
    m_driver->openMonitorConnection(
        false, Driver::defaultReconnectsOnResponseTimeout(KelvoEnums::ConnectionTypeMonitor));
}

void KelvoTab::onCloseActionSockedClicked()
{
    for (int line = 1; line <= LINE_COUNT; ++line)
        stopLineTimer(line);
    closeCommandConnection();
}

void KelvoTab::onLoopCheck1StateChanged(int state)
{
    if (state == Qt::Unchecked)
        stopLoop(1);
}

void KelvoTab::onLoopCheck2StateChanged(int state)
{
    if (state == Qt::Unchecked)
        stopLoop(2);
}

void KelvoTab::onLoopCheck3StateChanged(int state)
{
    if (state == Qt::Unchecked)
        stopLoop(3);
}

void KelvoTab::stopLoop(int line)
{
    stopLineTimer(line);
    if (!anyTimerRunning())
        closeCommandConnection();
}

void KelvoTab::closeCommandConnection()
{
    const bool wasOpen = m_driver->actionConnectionStatus() != KelvoEnums::StatusClosed;
    m_driver->closeActionConnection();
    forgetUnansweredFrames();
    // Dropping a connect still under way reports no disconnection, and the lines waiting
    // for it would stay disabled: show the closed state here. A connection that was closed
    // already keeps the reason it closed.
    if (wasOpen)
        showCommandState(false, false, Error());
    m_status->closeSendButton()->setEnabled(false);
    if (m_driver->monitorConnectionStatus() == KelvoEnums::StatusClosed)
        m_inputs->setInputsEnabled(true);
}

void KelvoTab::stopLineTimer(int line)
{
    QTimer* timer = m_timers[line - 1];
    if (!timer->isActive())
        return;
    timer->stop();
    m_lines[line - 1]->setControlsEnabled(true);
}

bool KelvoTab::anyTimerRunning() const
{
    for (const QTimer* timer : m_timers) {
        if (timer->isActive())
            return true;
    }
    return false;
}

void KelvoTab::enableIdleLines()
{
    for (int line = 1; line <= LINE_COUNT; ++line) {
        if (!m_timers[line - 1]->isActive())
            m_lines[line - 1]->setControlsEnabled(true);
    }
}

void KelvoTab::onSettingsCleared()
{
    for (QComboBox* box : historyBoxes())
        static_cast<QStringListModel*>(box->model())->setStringList(QStringList());
}

void KelvoTab::onClearLogList()
{
    m_logModel->clearEntries();
}

void KelvoTab::showMonitorState(bool connected, bool authenticated, const Error& error)
{
    m_status->eventButton()->setEnabled(true);
    if (connected) {
        m_status->setEventState(authenticated ? Shown::Connected : Shown::Authenticating);
        m_inputs->setInputsEnabled(false);
        return;
    }
    m_status->setEventState(Shown::Disconnected, error);
    if (!m_status->closeSendButton()->isEnabled())
        m_inputs->setInputsEnabled(true);
}

void KelvoTab::showCommandState(bool connected, bool authenticated, const Error& error)
{
    if (connected) {
        m_status->closeSendButton()->setEnabled(true);
        m_status->setCommandState(authenticated ? Shown::Connected : Shown::Authenticating);
    } else {
        if (!anyTimerRunning()) {
            m_status->closeSendButton()->setEnabled(false);
            if (!m_driver->isMonitorConnected())
                m_inputs->setInputsEnabled(true);
        }
        m_status->setCommandState(Shown::Disconnected, error);
        // A closed connection has dropped its frames (one only reopening keeps them).
        if (m_driver->actionConnectionStatus() == KelvoEnums::StatusClosed)
            forgetUnansweredFrames();
    }
    enableIdleLines();
}

void KelvoTab::setDeviceDirectory(const Commissioning::DeviceDirectory& directory)
{
    m_logModel->setDeviceDirectory(directory);
}

const QAbstractItemModel* KelvoTab::logModel() const
{
    return m_logModel;
}

void KelvoTab::copySelectedRows() const
{
    m_logView->copySelectedRows();
}

void KelvoTab::connected(const Driver*, bool monitor)
{
    if (monitor)
        showMonitorState(true, false, Error());
    else
        showCommandState(true, false, Error());
}

void KelvoTab::authenticated(const Driver*, bool monitor)
{
    if (monitor)
        showMonitorState(true, true, Error());
    else
        showCommandState(true, true, Error());
}

void KelvoTab::disconnected(const Driver*, bool monitor)
{
    if (monitor)
        showMonitorState(false, false, Error());
    else
        showCommandState(false, false, Error());
}

void KelvoTab::messageReceived(const Driver*, const Message& message, const Message& source,
                               bool monitor)
{
    if (monitor) {
        m_logModel->appendEntry(tr("Event"), 0, message.text, false, message);
        return;
    }
    m_logModel->appendEntry(
        connectionTypeText(KelvoEnums::ConnectionTypeAction), int(source.priority),
        message.text + QStringLiteral("===") + source.text + QStringLiteral("==="),
        message.messageType == KelvoEnums::MessageNack, message);
    if (message.messageType == KelvoEnums::MessageAck
        || message.messageType == KelvoEnums::MessageNack)
        noteAnswer(source);
    enableIdleLines();
}

void KelvoTab::communicationError(const Driver*, bool monitor, const Error& error)
{
    if (monitor)
        showMonitorState(false, false, error);
    else
        showCommandState(false, false, error);
}

void KelvoTab::connectionError(const Driver*, bool monitor, const Error& error)
{
    communicationError(nullptr, monitor, error);
}

} // namespace Tester
} // namespace Velmar
