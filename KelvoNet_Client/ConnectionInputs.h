// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
QT_END_NAMESPACE

namespace Velmar {
namespace Tester {

class MaskedItemDelegate;

/**
 * What a connection to a gateway is opened with, in one row: the host ("host:port"), the
 * password, masked until its Show button is pressed, and the HMAC switch.
 */
class ConnectionInputs : public QWidget
{
    Q_OBJECT

public:
    explicit ConnectionInputs(QWidget* parent = nullptr);

    /** The host and password boxes are editable, each over a QStringListModel (its history). */
    QComboBox* hostBox() const;
    QComboBox* passwordBox() const;
    QCheckBox* hmacCheck() const;

    QString hostText() const;
    QString password() const;
    bool isHmac() const;
    /** Enables or disables the host, the password and the HMAC switch; Show stays usable. */
    void setInputsEnabled(bool enabled);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setPasswordShown(bool shown);
    void retranslate();

    QLabel* m_hostLabel = nullptr;
    QComboBox* m_hostBox = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QComboBox* m_passwordBox = nullptr;
    QToolButton* m_showPasswordButton = nullptr;
    MaskedItemDelegate* m_passwordListDelegate = nullptr;
    MaskedItemDelegate* m_passwordPopupDelegate = nullptr;
    QCheckBox* m_hmacCheck = nullptr;
};

} // namespace Tester
} // namespace Velmar
