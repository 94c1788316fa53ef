// SPDX-License-Identifier: BSD-3-Clause
#include "KelvoTab.h"

#include "HostValidator.h"
#include "LogExporter.h"
#include "MaskedItemDelegate.h"
#include "StatusLabel.h"
#include "TesterSettings.h"

#include <KelvoDriver/Driver.h>
#include <KelvoDriver/KelvoEnums.h>
#include <KelvoDriver/Message.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalMapper>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace Velmar {
namespace Tester {

using KelvoDriver::Driver;
using KelvoDriver::Error;
using KelvoDriver::KelvoEnums;
using KelvoDriver::Message;

const QString KelvoTab::RED_STYLE = QStringLiteral("* { background-color: rgb(255,0,0) }");
const QString KelvoTab::GREEN_STYLE = QStringLiteral("* { background-color: rgb(0,255,0) }");
const QString KelvoTab::INVALID_STYLE = QStringLiteral("* { background-color: rgb(255,165,0) }");
const QColor KelvoTab::REFUSED_ROW_COLOR = QColor(200, 0, 0);

static const int DEFAULT_PORT = 20000;
static const double LOOP_PERIODS[] = {0.01, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 1, 2, 3, 4, 5, 10};
static const int LOOP_PERIOD_COUNT = int(sizeof(LOOP_PERIODS) / sizeof(LOOP_PERIODS[0]));
static const int PRIORITY_COUNT = 3;
// A state, an error and its detail.
static const int STATUS_LINES = 3;
// Narrower than the frames it holds would need, so that the longest translation fits a
// window 1024 pixels wide; the box takes any room there is.
static const int FRAME_BOX_MINIMUM_WIDTH = 150;
// The outgoing queue drops shorter frames without a word.
static const int MIN_FRAME_LENGTH = 4;

// Judged as the driver will see it, normalised.
static bool isSendable(const QString& typedFrame)
{
    return Message(typedFrame).text.size() >= MIN_FRAME_LENGTH;
}

enum LogColumn { ColumnDateTime, ColumnType, ColumnPriority, ColumnMessage, ColumnCount };

KelvoTab::KelvoTab(QWidget* parent)
    : QWidget(parent)
{
    for (int i = 0; i < LINE_COUNT; ++i) {
        m_lines[i].timer = new QTimer(this);
        m_lines[i].timer->setObjectName(QStringLiteral("timer%1").arg(i + 1));
    }
    m_driver = new Driver(this);
    m_driver->registerListener(this);
    m_editMapper = new QSignalMapper(this);
    m_sendMapper = new QSignalMapper(this);

    auto* mainLayout = new QVBoxLayout(this);
    // Every pixel counts: a 1024 pixel wide window must hold the longest translations.
    mainLayout->setContentsMargins(6, 6, 6, 6);
    mainLayout->addWidget(createConnectionRow());

    auto* middle = new QHBoxLayout;
    QWidget* statusGrid = createStatusGrid();
    middle->addWidget(statusGrid, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    for (int i = 0; i < LINE_COUNT; ++i)
        lines->addWidget(createSendLine(i));
    middle->addLayout(lines, 1);
    mainLayout->addLayout(middle);
    // The labels keep one height whatever they say, room for a state, an error and its
    // detail, and the send lines are spaced to match: a long error pushes nothing apart.
    const int labelHeight
        = qMax(30, STATUS_LINES * m_commandLabel->fontMetrics().lineSpacing() + 4);
    m_eventLabel->setFixedHeight(labelHeight);
    m_commandLabel->setFixedHeight(labelHeight);
    const int gridSpacing
        = qMax(0, static_cast<QGridLayout*>(statusGrid->layout())->verticalSpacing());
    const int rowHeight = lines->itemAt(0)->sizeHint().height();
    const int gaps = LINE_COUNT - 1;
    const int lineSpacing
        = (2 * labelHeight + gridSpacing - LINE_COUNT * rowHeight + gaps - 1) / gaps;
    lines->setSpacing(qMax(lineSpacing, mainLayout->spacing()));

    auto* clearRow = new QHBoxLayout;
    clearRow->addStretch(1);
    m_clearButton = new QPushButton(this);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    clearRow->addWidget(m_clearButton);
    mainLayout->addLayout(clearRow);

    m_logView = new QTreeView(this);
    m_logView->setObjectName(QStringLiteral("logView"));
    m_logView->setRootIsDecorated(false);
    m_logView->setAlternatingRowColors(true);
    m_logView->setUniformRowHeights(true);
    m_logView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mainLayout->addWidget(m_logView, 1);

    connect(m_eventButton, SIGNAL(clicked()), this, SLOT(onOpenMonitorClicked()));
    m_closeSendButton->setEnabled(false);
    connect(m_closeSendButton, SIGNAL(clicked()), this, SLOT(onCloseActionSockedClicked()));
    connect(m_lines[0].loopCheck, SIGNAL(stateChanged(int)),
            this, SLOT(onLoopCheck1StateChanged(int)));
    connect(m_lines[1].loopCheck, SIGNAL(stateChanged(int)),
            this, SLOT(onLoopCheck2StateChanged(int)));
    connect(m_lines[2].loopCheck, SIGNAL(stateChanged(int)),
            this, SLOT(onLoopCheck3StateChanged(int)));

    for (QComboBox* box : historyBoxes())
        setUpHistoryBox(box);
    m_passwordListDelegate = new MaskedItemDelegate(this);
    m_passwordBox->view()->setItemDelegate(m_passwordListDelegate);
    m_passwordPopupDelegate = new MaskedItemDelegate(this);
    m_passwordBox->completer()->popup()->setItemDelegate(m_passwordPopupDelegate);
    setPasswordShown(false);
    connect(m_showPasswordButton, &QToolButton::toggled, this,
            [this](bool shown) { setPasswordShown(shown); });
    for (int i = 0; i < LINE_COUNT; ++i) {
        // Enter in a frame box sends its line, as its Send button would.
        QPushButton* send = m_lines[i].sendButton;
        connect(m_lines[i].frameBox->lineEdit(), &QLineEdit::returnPressed, send, [send] {
            if (send->isEnabled())
                send->click();
        });
    }

    m_logModel = new QStandardItemModel(0, ColumnCount, this);
    m_logView->setModel(m_logModel);
    // Rows are copied as a whole, several at once, from the row's context menu.
    m_logView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_logView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_copyAct = new QAction(m_logView);
    m_copyAct->setObjectName(QStringLiteral("copyLogAct"));
    m_copyAct->setShortcuts(QKeySequence::Copy);
    m_copyAct->setShortcutContext(Qt::WidgetShortcut);
    m_copyAct->setEnabled(false);
    connect(m_copyAct, &QAction::triggered, this, [this] { copySelectedRows(); });
    connect(m_logView->selectionModel(), &QItemSelectionModel::selectionChanged, m_copyAct,
            [this] { m_copyAct->setEnabled(m_logView->selectionModel()->hasSelection()); });
    m_logView->addAction(m_copyAct);
    m_logView->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_logView->header()->resizeSection(ColumnDateTime, 170);
    m_logView->header()->resizeSection(ColumnType, 90);
    m_logView->header()->resizeSection(ColumnPriority, 70);
    connect(m_clearButton, SIGNAL(clicked()), this, SLOT(onClearLogList()));

    for (int i = 0; i < LINE_COUNT; ++i) {
        connect(m_lines[i].sendButton, SIGNAL(clicked()), m_sendMapper, SLOT(map()));
        m_sendMapper->setMapping(m_lines[i].sendButton, i + 1);
    }

    retranslate();
    loadFromSettings();

    connect(m_editMapper, SIGNAL(mapped(QWidget*)), this, SLOT(onEditingFinished(QWidget*)));
    connect(m_sendMapper, SIGNAL(mapped(int)), this, SLOT(onSend(int)));
    connect(TesterSettings::instance(), SIGNAL(cleared()), this, SLOT(onSettingsCleared()));
    connect(m_lines[0].timer, SIGNAL(timeout()), this, SLOT(onTimer1Tick()));
    connect(m_lines[1].timer, SIGNAL(timeout()), this, SLOT(onTimer2Tick()));
    connect(m_lines[2].timer, SIGNAL(timeout()), this, SLOT(onTimer3Tick()));
    // A refusal must not outlive its cause: once the input is mended, the label shows the
    // connection again.
    for (QComboBox* box : historyBoxes()) {
        connect(box, &QComboBox::editTextChanged, this, [this] { withdrawSettledRefusals(); });
    }
    connect(m_hmacCheck, &QCheckBox::toggled, this, [this] { withdrawSettledRefusals(); });
}

KelvoTab::~KelvoTab()
{
    for (const LineControls& line : m_lines)
        line.timer->stop();
    // The driver may report its connections closing while it is torn down; this
    // object must no longer hear about it.
    m_driver->unregisterListener(this);
    delete m_driver;
    m_driver = nullptr;
}

QWidget* KelvoTab::createConnectionRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    m_hostLabel = new QLabel(row);
    m_hostBox = new QComboBox(row);
    m_hostBox->setObjectName(QStringLiteral("hostBox"));
    m_hostBox->setEditable(true);
    m_hostBox->setMinimumWidth(150);
    m_hostBox->setValidator(new HostValidator(m_hostBox));

    m_passwordLabel = new QLabel(row);
    m_passwordBox = new QComboBox(row);
    m_passwordBox->setObjectName(QStringLiteral("passwordBox"));
    m_passwordBox->setEditable(true);
    m_passwordBox->setMinimumWidth(240);
    m_showPasswordButton = new QToolButton(row);
    m_showPasswordButton->setObjectName(QStringLiteral("showPasswordButton"));
    m_showPasswordButton->setCheckable(true);

    m_hmacCheck = new QCheckBox(QStringLiteral("HMAC"), row);
    m_hmacCheck->setObjectName(QStringLiteral("hmacCheck"));

    layout->addWidget(m_hostLabel);
    layout->addWidget(m_hostBox);
    layout->addWidget(m_passwordLabel);
    layout->addWidget(m_passwordBox);
    layout->addWidget(m_showPasswordButton);
    layout->addWidget(m_hmacCheck);
    layout->addStretch(1);
    return row;
}

QWidget* KelvoTab::createStatusGrid()
{
    auto* grid = new QWidget(this);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);

    auto makeLabel = [grid](const QString& name) {
        auto* label = new StatusLabel(grid);
        label->setObjectName(name);
        label->setStyleSheet(GREEN_STYLE);
        return label;
    };
    auto makeButton = [grid](const QString& name) {
        auto* button = new QPushButton(grid);
        button->setObjectName(name);
        button->setFixedSize(160, 30);
        return button;
    };

    m_eventButton = makeButton(QStringLiteral("eventButton"));
    m_eventButton->setStyleSheet(GREEN_STYLE);
    m_eventLabel = makeLabel(QStringLiteral("eventLabel"));
    m_closeSendButton = makeButton(QStringLiteral("closeSendButton"));
    m_commandLabel = makeLabel(QStringLiteral("commandLabel"));

    layout->addWidget(m_eventButton, 0, 0);
    layout->addWidget(m_eventLabel, 0, 1);
    layout->addWidget(m_closeSendButton, 1, 0);
    layout->addWidget(m_commandLabel, 1, 1);
    return grid;
}

QWidget* KelvoTab::createSendLine(int index)
{
    LineControls& line = m_lines[index];
    const QString n = QString::number(index + 1);
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    line.frameLabel = new QLabel(row);
    line.frameBox = new QComboBox(row);
    line.frameBox->setObjectName(QStringLiteral("frameBox") + n);
    line.frameBox->setEditable(true);
    line.frameBox->setMinimumWidth(FRAME_BOX_MINIMUM_WIDTH);
    line.frameBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    line.sendButton = new QPushButton(row);
    line.sendButton->setObjectName(QStringLiteral("sendButton") + n);
    line.loopCheck = new QCheckBox(row);
    line.loopCheck->setObjectName(QStringLiteral("loopCheck") + n);
    line.periodBox = new QComboBox(row);
    line.periodBox->setObjectName(QStringLiteral("periodBox") + n);
    line.periodBox->setMaxVisibleItems(LOOP_PERIOD_COUNT);
    line.priorityLabel = new QLabel(row);
    line.priorityBox = new QComboBox(row);
    line.priorityBox->setObjectName(QStringLiteral("priorityBox") + n);
    // When the window is narrow the frame box gives up space, not the short lists.
    for (QComboBox* box : {line.periodBox, line.priorityBox}) {
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }

    layout->addWidget(line.frameLabel);
    layout->addWidget(line.frameBox, 1);
    layout->addWidget(line.sendButton);
    layout->addWidget(line.loopCheck);
    layout->addWidget(line.periodBox);
    layout->addWidget(line.priorityLabel);
    layout->addWidget(line.priorityBox);
    return row;
}

void KelvoTab::setUpHistoryBox(QComboBox* box)
{
    box->setModel(new QStringListModel(box));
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
    QList<QComboBox*> boxes{m_hostBox, m_passwordBox};
    for (const LineControls& line : m_lines)
        boxes.append(line.frameBox);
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

void KelvoTab::setPasswordShown(bool shown)
{
    m_passwordBox->lineEdit()->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    m_passwordListDelegate->setMasked(!shown);
    m_passwordPopupDelegate->setMasked(!shown);
    m_passwordBox->view()->viewport()->update();
    m_passwordBox->completer()->popup()->viewport()->update();
    m_showPasswordButton->setText(shown ? tr("Hide") : tr("Show"));
    m_showPasswordButton->setToolTip(shown ? tr("Hide the password") : tr("Show the password"));
}

void KelvoTab::retranslate()
{
    paintEventTexts();
    setPasswordShown(m_showPasswordButton->isChecked());
    m_closeSendButton->setText(tr("Close Send"));
    m_hostLabel->setText(tr("Remote Host"));
    m_passwordLabel->setText(tr("Remote Password"));
    for (LineControls& line : m_lines) {
        line.priorityLabel->setText(tr("Priority"));
        line.frameLabel->setText(tr("Frame"));
        line.sendButton->setText(tr("Send"));
        line.loopCheck->setText(tr("Loop"));
    }
    paintCommandText();
    m_clearButton->setText(tr("Clear"));
    m_copyAct->setText(tr("&Copy"));
    m_logModel->setHorizontalHeaderLabels(
        {tr("Date Time"), tr("Type"), tr("Priority"), tr("Open Message")});

    for (LineControls& line : m_lines) {
        const int priority = line.priorityBox->currentIndex();
        line.priorityBox->clear();
        for (int i = 0; i < PRIORITY_COUNT; ++i)
            line.priorityBox->addItem(tr("Queue %1").arg(i));
        if (priority >= 0)
            line.priorityBox->setCurrentIndex(priority);

        const int period = line.periodBox->currentIndex();
        line.periodBox->clear();
        for (double seconds : LOOP_PERIODS)
            line.periodBox->addItem(QString::number(seconds) + tr(" sec"), seconds);
        if (period >= 0)
            line.periodBox->setCurrentIndex(period);
    }
    // An explicit minimum is what a layout keeps to: it holds the longest entry, and is the
    // same on every line so that the lines stay in columns.
    int priorityWidth = 70;
    int periodWidth = 0;
    for (const LineControls& line : m_lines) {
        for (const QComboBox* box : {line.priorityBox, line.periodBox}) {
            int& width = box == line.priorityBox ? priorityWidth : periodWidth;
            width = qMax(width, qMax(box->sizeHint().width(), box->minimumSizeHint().width()));
        }
    }
    for (LineControls& line : m_lines) {
        line.priorityBox->setMinimumWidth(priorityWidth);
        line.periodBox->setMinimumWidth(periodWidth);
    }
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
    fillList(m_hostBox, settings->hosts, settings->currentHost);
    fillList(m_passwordBox, settings->passwords, settings->currentPassword);
    selectIndex(m_lines[0].priorityBox, settings->currentPriority1);
    selectIndex(m_lines[1].priorityBox, settings->currentPriority2);
    selectIndex(m_lines[2].priorityBox, settings->currentPriority3);
    fillList(m_lines[0].frameBox, settings->commands1, settings->currentCommand1);
    fillList(m_lines[1].frameBox, settings->commands2, settings->currentCommand2);
    fillList(m_lines[2].frameBox, settings->commands3, settings->currentCommand3);
    m_hmacCheck->setChecked(settings->hmac);
    m_lines[0].loopCheck->setChecked(settings->looped1);
    m_lines[1].loopCheck->setChecked(settings->looped2);
    m_lines[2].loopCheck->setChecked(settings->looped3);
    selectIndex(m_lines[0].periodBox, settings->loopTime1);
    selectIndex(m_lines[1].periodBox, settings->loopTime2);
    selectIndex(m_lines[2].periodBox, settings->loopTime3);
}

void KelvoTab::saveToSettings()
{
    for (QComboBox* box : historyBoxes()) {
        if (box->hasFocus() || box->lineEdit()->hasFocus())
            onEditingFinished(box);
    }

    TesterSettings* settings = TesterSettings::instance();
    settings->currentHost = m_hostBox->currentIndex();
    settings->hosts = listOf(m_hostBox);
    settings->currentPassword = m_passwordBox->currentIndex();
    settings->passwords = listOf(m_passwordBox);
    settings->currentPriority1 = m_lines[0].priorityBox->currentIndex();
    settings->currentPriority2 = m_lines[1].priorityBox->currentIndex();
    settings->currentPriority3 = m_lines[2].priorityBox->currentIndex();
    settings->currentCommand1 = m_lines[0].frameBox->currentIndex();
    settings->commands1 = listOf(m_lines[0].frameBox);
    settings->currentCommand2 = m_lines[1].frameBox->currentIndex();
    settings->commands2 = listOf(m_lines[1].frameBox);
    settings->currentCommand3 = m_lines[2].frameBox->currentIndex();
    settings->commands3 = listOf(m_lines[2].frameBox);
    settings->hmac = m_hmacCheck->isChecked();
    settings->looped1 = m_lines[0].loopCheck->isChecked();
    settings->looped2 = m_lines[1].loopCheck->isChecked();
    settings->looped3 = m_lines[2].loopCheck->isChecked();
    settings->loopTime1 = m_lines[0].periodBox->currentIndex();
    settings->loopTime2 = m_lines[1].periodBox->currentIndex();
    settings->loopTime3 = m_lines[2].periodBox->currentIndex();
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
    if (box == m_hostBox)
        return isValidPort(portOf(text));
    if (box == m_passwordBox)
        return isUsablePassword(text, m_hmacCheck->isChecked());
    return isSendable(text);
}

void KelvoTab::rememberConnectionInputs()
{
    // What a connection was opened with is worth keeping, typed before HMAC was ticked or not.
    onEditingFinished(m_hostBox);
    onEditingFinished(m_passwordBox);
}

bool KelvoTab::checkConnectionInputs(bool monitor)
{
    LabelState refusal;
    const int port = portOf(m_hostBox->currentText());
    if (!isValidPort(port)) {
        refusal.shown = Shown::InvalidPort;
        refusal.detail = QString::number(port);
    } else if (!isUsablePassword(m_passwordBox->currentText(), m_hmacCheck->isChecked())) {
        refusal.shown = Shown::NonNumericPassword;
    } else {
        return true;
    }
    if (monitor)
        setEventState(refusal.shown, Error(), refusal.detail);
    else
        setCommandState(refusal);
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
    const QString typed = m_lines[line - 1].frameBox->currentText();
    if (isSendable(typed))
        return true;
    LabelState refusal;
    refusal.shown = typed.trimmed().isEmpty() ? Shown::NoFrame : Shown::ShortFrame;
    refusal.detail = typed.trimmed();
    refusal.line = line;
    setCommandState(refusal);
    return false;
}

void KelvoTab::withdrawSettledRefusals()
{
    const bool portValid = isValidPort(portOf(m_hostBox->currentText()));
    const bool passwordUsable = isUsablePassword(m_passwordBox->currentText(),
                                                 m_hmacCheck->isChecked());
    if ((m_eventState.shown == Shown::InvalidPort && portValid)
        || (m_eventState.shown == Shown::NonNumericPassword && passwordUsable))
        setEventState(Shown::Disconnected);

    bool settled = false;
    switch (m_commandState.shown) {
    case Shown::InvalidPort:
        settled = portValid;
        break;
    case Shown::NonNumericPassword:
        settled = passwordUsable;
        break;
    case Shown::NoFrame:
    case Shown::ShortFrame:
        settled = isSendable(m_lines[m_commandState.line - 1].frameBox->currentText());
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
        setCommandState(Shown::Disconnected);
    else if (KelvoEnums::authenticatedStatus(status))
        setCommandState(Shown::Connected);
    else
        setCommandState(Shown::Authenticating);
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
    if (isRefusal(m_commandState.shown))
        showLiveCommandState();
    onEditingFinished(m_lines[line - 1].frameBox);
    if (m_driver->actionConnectionStatus() == KelvoEnums::StatusClosed)
        rememberConnectionInputs();
    setLineEnabled(line, false);
    setConnectionInputsEnabled(false);
    const LineControls& controls = m_lines[line - 1];
    if (!controls.loopCheck->isChecked()) {
        sendLine(line);
        return;
    }
    const double seconds = controls.periodBox->currentData().toDouble();
    // The first frame goes out on the first tick, not at once.
    controls.timer->start(qMax(1, qRound(seconds * 1000)));
}

void KelvoTab::sendLine(int line)
{
    const LineControls& controls = m_lines[line - 1];
    const QString frame = controls.frameBox->currentText();
    const int priorityIndex = controls.priorityBox->currentIndex();

    if (m_driver->actionConnectionStatus() == KelvoEnums::StatusClosed) {
        const QString hostText = m_hostBox->currentText();
        if (!checkConnectionInputs(false)) {
            stopLineTimer(line);
            return;
        }
        setCommandState(Shown::Connecting);
        m_driver->setActionConnection(hostOf(hostText), quint16(portOf(hostText)),
                                      m_hmacCheck->isChecked(), m_passwordBox->currentText(),
                                      KelvoEnums::ConnectionTypeAction);
    }

    Message::Priority priority = Message::PriorityLow;
    if (priorityIndex == 0)
        priority = Message::PriorityHigh;
    else if (priorityIndex == 1)
        priority = Message::PriorityMedium;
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
    const QString hostText = m_hostBox->currentText();
    if (open && !checkConnectionInputs(true))
        return;

    m_eventButton->setEnabled(false);
    setConnectionInputsEnabled(false);
    if (!open) {
        setEventState(Shown::Closing);
        m_driver->closeMonitorConnection();
        // A link that never connected reports no disconnection: show the close here.
        if (m_eventState.shown == Shown::Closing && !m_driver->isMonitorConnected()
            && m_driver->monitorConnectionStatus() == KelvoEnums::StatusClosed) {
            showMonitorState(false, false, Error());
        }
        return;
    }

    rememberConnectionInputs();
    setEventState(Shown::Connecting);
    m_driver->setMonitorConnection(hostOf(hostText), quint16(portOf(hostText)),
                                   m_hmacCheck->isChecked(), m_passwordBox->currentText());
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
    m_closeSendButton->setEnabled(false);
    if (m_driver->monitorConnectionStatus() == KelvoEnums::StatusClosed)
        setConnectionInputsEnabled(true);
}

void KelvoTab::stopLineTimer(int line)
{
    QTimer* timer = m_lines[line - 1].timer;
    if (!timer->isActive())
        return;
    timer->stop();
    setLineEnabled(line, true);
}

bool KelvoTab::anyTimerRunning() const
{
    for (const LineControls& line : m_lines) {
        if (line.timer->isActive())
            return true;
    }
    return false;
}

void KelvoTab::setLineEnabled(int line, bool enabled)
{
    const LineControls& controls = m_lines[line - 1];
    controls.sendButton->setEnabled(enabled);
    controls.priorityBox->setEnabled(enabled);
    controls.frameBox->setEnabled(enabled);
    controls.periodBox->setEnabled(enabled);
}

void KelvoTab::enableIdleLines()
{
    for (int line = 1; line <= LINE_COUNT; ++line) {
        if (!m_lines[line - 1].timer->isActive())
            setLineEnabled(line, true);
    }
}

void KelvoTab::setConnectionInputsEnabled(bool enabled)
{
    m_hostBox->setEnabled(enabled);
    m_passwordBox->setEnabled(enabled);
    m_hmacCheck->setEnabled(enabled);
}

void KelvoTab::onSettingsCleared()
{
    for (QComboBox* box : historyBoxes())
        static_cast<QStringListModel*>(box->model())->setStringList(QStringList());
}

void KelvoTab::onClearLogList()
{
    m_logModel->removeRows(0, m_logModel->rowCount());
}

void KelvoTab::showMonitorState(bool connected, bool authenticated, const Error& error)
{
    m_eventButton->setEnabled(true);
    if (connected) {
        setEventState(authenticated ? Shown::Connected : Shown::Authenticating);
        setConnectionInputsEnabled(false);
        return;
    }
    setEventState(Shown::Disconnected, error);
    if (!m_closeSendButton->isEnabled())
        setConnectionInputsEnabled(true);
}

void KelvoTab::showCommandState(bool connected, bool authenticated, const Error& error)
{
    if (connected) {
        m_closeSendButton->setEnabled(true);
        setCommandState(authenticated ? Shown::Connected : Shown::Authenticating);
    } else {
        if (!anyTimerRunning()) {
            m_closeSendButton->setEnabled(false);
            if (!m_driver->isMonitorConnected())
                setConnectionInputsEnabled(true);
        }
        setCommandState(Shown::Disconnected, error);
        // A closed connection has dropped its frames (one only reopening keeps them).
        if (m_driver->actionConnectionStatus() == KelvoEnums::StatusClosed)
            forgetUnansweredFrames();
    }
    enableIdleLines();
}

void KelvoTab::setEventState(Shown shown, const Error& error, const QString& detail)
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

void KelvoTab::setCommandState(Shown shown, const Error& error)
{
    LabelState state;
    state.shown = shown;
    state.error = error;
    setCommandState(state);
}

void KelvoTab::setCommandState(const LabelState& state)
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

bool KelvoTab::isRefusal(Shown shown)
{
    return shown == Shown::InvalidPort || shown == Shown::NonNumericPassword
           || shown == Shown::NoFrame || shown == Shown::ShortFrame;
}

void KelvoTab::paintEventTexts()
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
    case Shown::NoFrame:
    case Shown::ShortFrame:
        // Frames are refused on the command connection only.
        break;
    }
}

void KelvoTab::paintCommandText()
{
    const LabelState& state = m_commandState;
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
        m_commandLabel->setStatusText(
            prefix
            + tr("line %1: frame too short to send: %2")
                  .arg(QString::number(state.line), state.detail));
        break;
    }
}

const QAbstractItemModel* KelvoTab::logModel() const
{
    return m_logModel;
}

void KelvoTab::copySelectedRows() const
{
    QList<int> rows;
    const QModelIndexList selected = m_logView->selectionModel()->selectedRows();
    for (const QModelIndex& index : selected)
        rows << index.row();
    if (!rows.isEmpty())
        QGuiApplication::clipboard()->setText(LogExporter::rowsAsText(m_logModel, rows));
}

void KelvoTab::appendLogRow(const QString& type, int priority, const QString& text, bool refused)
{
    while (m_logModel->rowCount() > LOG_MAX_ROWS - 1)
        m_logModel->removeRow(0);

    auto* time = new QStandardItem;
    time->setData(QDateTime::currentDateTime(), Qt::DisplayRole);
    auto* kind = new QStandardItem(type);
    auto* queue = new QStandardItem;
    queue->setData(priority, Qt::DisplayRole);
    auto* frame = new QStandardItem(text);
    const QList<QStandardItem*> row{time, kind, queue, frame};
    if (refused) {
        for (QStandardItem* item : row)
            item->setForeground(REFUSED_ROW_COLOR);
    }
    m_logModel->appendRow(row);
    m_logView->scrollToBottom();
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
        appendLogRow(tr("Event"), 0, message.text);
        return;
    }
    appendLogRow(connectionTypeText(KelvoEnums::ConnectionTypeAction), int(source.priority),
                 message.text + QStringLiteral("===") + source.text + QStringLiteral("==="),
                 message.messageType == KelvoEnums::MessageNack);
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
