// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <KelvoDriver/Message.h>

#include <QList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
QT_END_NAMESPACE

namespace Velmar {
namespace Tester {

/**
 * One line of frame input: the frame, its Send button, the Loop switch with its period
 * and the priority queue. Enter in the frame box presses Send. What sending means is
 * left to the owner, which listens to sendButton().
 */
class SendLine : public QWidget
{
    Q_OBJECT

public:
    /** @p number (1, 2, 3...) ends the object names of the line's widgets. */
    explicit SendLine(int number, QWidget* parent = nullptr);

    /** Editable, over a QStringListModel that holds the history of frames. */
    QComboBox* frameBox() const;
    QPushButton* sendButton() const;
    QCheckBox* loopCheck() const;
    QComboBox* periodBox() const;
    QComboBox* priorityBox() const;

    QString frameText() const;
    /** The queue selected: high for the first entry, medium for the second, else low. */
    KelvoDriver::Message::Priority priority() const;
    bool isLooped() const;
    /** The selected loop period in milliseconds, at least 1. */
    int periodMilliseconds() const;
    /** Enables or disables everything but the Loop switch. */
    void setControlsEnabled(bool enabled);

    /** Texts and lists in the current language, keeping the selected entries. */
    void retranslate();
    /**
     * Gives the short lists of all @p lines one width that holds their longest entry, so
     * that the lines stay in columns.
     */
    static void alignColumns(const QList<SendLine*>& lines);

private:
    QLabel* m_frameLabel = nullptr;
    QComboBox* m_frameBox = nullptr;
    QPushButton* m_sendButton = nullptr;
    QCheckBox* m_loopCheck = nullptr;
    QComboBox* m_periodBox = nullptr;
    QLabel* m_priorityLabel = nullptr;
    QComboBox* m_priorityBox = nullptr;
};

} // namespace Tester
} // namespace Velmar
