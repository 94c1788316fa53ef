// SPDX-License-Identifier: BSD-3-Clause
#include "SendLine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>

namespace Velmar {
namespace Tester {

using KelvoDriver::Message;

// Loop periods in seconds, thirteen entries. retranslate() keeps the selected index across a
// language change, and each entry stores its seconds as item data for periodMilliseconds().
static const double LOOP_PERIODS[] = {0.01, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 1, 2, 3, 4, 5, 10};
// The element count of LOOP_PERIODS, used as the period box's visible item limit so that every
// period shows without scrolling.
static const int LOOP_PERIOD_COUNT = int(sizeof(LOOP_PERIODS) / sizeof(LOOP_PERIODS[0]));
// The number of queue entries retranslate() creates. priority() maps index 0 to high, 1 to medium
// and any other index to low.
static const int PRIORITY_COUNT = 3;
// Narrower than the frames it holds would need, so that the longest translation fits a
// window 1024 pixels wide; the box takes any room there is.
static const int FRAME_BOX_MINIMUM_WIDTH = 150;

SendLine::SendLine(int number, QWidget* parent)
    : QWidget(parent)
{
    const QString n = QString::number(number);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_frameLabel = new QLabel(this);
    m_frameBox = new QComboBox(this);
    m_frameBox->setObjectName(QStringLiteral("frameBox") + n);
    m_frameBox->setEditable(true);
    m_frameBox->setMinimumWidth(FRAME_BOX_MINIMUM_WIDTH);
    m_frameBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The model is parented to the frame box, so it is deleted with the box.
    m_frameBox->setModel(new QStringListModel(m_frameBox));
    m_sendButton = new QPushButton(this);
    m_sendButton->setObjectName(QStringLiteral("sendButton") + n);
    m_loopCheck = new QCheckBox(this);
    m_loopCheck->setObjectName(QStringLiteral("loopCheck") + n);
    m_periodBox = new QComboBox(this);
    m_periodBox->setObjectName(QStringLiteral("periodBox") + n);
    m_periodBox->setMaxVisibleItems(LOOP_PERIOD_COUNT);
    m_priorityLabel = new QLabel(this);
    m_priorityBox = new QComboBox(this);
    m_priorityBox->setObjectName(QStringLiteral("priorityBox") + n);
    // When the window is narrow the frame box gives up space, not the short lists.
    for (QComboBox* box : {m_periodBox, m_priorityBox}) {
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }

    layout->addWidget(m_frameLabel);
    // Stretch factor 1 gives the frame box all the width the other fixed-size widgets leave over.
    layout->addWidget(m_frameBox, 1);
    layout->addWidget(m_sendButton);
    layout->addWidget(m_loopCheck);
    layout->addWidget(m_periodBox);
    layout->addWidget(m_priorityLabel);
    layout->addWidget(m_priorityBox);

    // Only the button pointer is captured. Using the button as the connection context means the
    // connection ends when the button is destroyed.
    QPushButton* send = m_sendButton;
    connect(m_frameBox->lineEdit(), &QLineEdit::returnPressed, send, [send] {
        // While the controls are disabled, for example after setControlsEnabled(false), Enter in
        // the frame box does nothing.
        if (send->isEnabled())
            send->click();
    });
    retranslate();
}

QComboBox* SendLine::frameBox() const
{
    return m_frameBox;
}

QPushButton* SendLine::sendButton() const
{
    return m_sendButton;
}

QCheckBox* SendLine::loopCheck() const
{
    return m_loopCheck;
}

QComboBox* SendLine::periodBox() const
{
    return m_periodBox;
}

QComboBox* SendLine::priorityBox() const
{
    return m_priorityBox;
}

QString SendLine::frameText() const
{
    return m_frameBox->currentText();
}

Message::Priority SendLine::priority() const
{
    // An empty box has index -1, which falls to the default branch and gives low priority.
    switch (m_priorityBox->currentIndex()) {
    case 0:
        return Message::PriorityHigh;
    case 1:
        return Message::PriorityMedium;
    default:
        return Message::PriorityLow;
    }
}

bool SendLine::isLooped() const
{
    return m_loopCheck->isChecked();
}

int SendLine::periodMilliseconds() const
{
    // Seconds become rounded milliseconds: 0.01 gives 10 and 0.5 gives 500. With no selection the
    // data converts to 0, and qMax raises the result to 1.
    return qMax(1, qRound(m_periodBox->currentData().toDouble() * 1000));
}

// The Loop switch stays usable, so looping can be changed while the rest of the line is locked.
void SendLine::setControlsEnabled(bool enabled)
{
    m_sendButton->setEnabled(enabled);
    m_priorityBox->setEnabled(enabled);
    m_frameBox->setEnabled(enabled);
    m_periodBox->setEnabled(enabled);
}

void SendLine::retranslate()
{
    m_priorityLabel->setText(tr("Priority"));
    m_frameLabel->setText(tr("Frame"));
    m_sendButton->setText(tr("Send"));
    m_loopCheck->setText(tr("Loop"));

    // clear() resets the index to -1, so the selection is read first. It is restored only if there
    // was one.
    const int priority = m_priorityBox->currentIndex();
    m_priorityBox->clear();
    for (int i = 0; i < PRIORITY_COUNT; ++i)
        m_priorityBox->addItem(tr("Queue %1").arg(i));
    if (priority >= 0)
        m_priorityBox->setCurrentIndex(priority);

    const int period = m_periodBox->currentIndex();
    m_periodBox->clear();
    // The text is the number plus a translated suffix, as in "0.5 sec". The numeric value goes
    // into the item data, so periodMilliseconds() never parses translated text.
    for (double seconds : LOOP_PERIODS)
        m_periodBox->addItem(QString::number(seconds) + tr(" sec"), seconds);
    if (period >= 0)
        m_periodBox->setCurrentIndex(period);
}

// Takes the largest size hint or minimum hint across all lines, with a 70-pixel floor for
// priority, then applies it to every line. The widths follow the current entries, so the result
// reflects the texts retranslate() last set.
void SendLine::alignColumns(const QList<SendLine*>& lines)
{
    // An explicit minimum is what a layout keeps to.
    int priorityWidth = 70;
    int periodWidth = 0;
    for (const SendLine* line : lines) {
        const QComboBox* priority = line->m_priorityBox;
        const QComboBox* period = line->m_periodBox;
        priorityWidth = qMax(priorityWidth, qMax(priority->sizeHint().width(),
                                                 priority->minimumSizeHint().width()));
        periodWidth = qMax(periodWidth, qMax(period->sizeHint().width(),
                                             period->minimumSizeHint().width()));
    }
    // This second pass runs only after all lines have been measured, so each line gets the same
    // final maximum.
    for (SendLine* line : lines) {
        line->m_priorityBox->setMinimumWidth(priorityWidth);
        line->m_periodBox->setMinimumWidth(periodWidth);
    }
}

} // namespace Tester
} // namespace Velmar
