// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLineEdit;
class QSpinBox;
QT_END_NAMESPACE

namespace Velmar {
namespace Tester {

/**
 * Where and how to reach a gateway, filled from the project and editable before
 * connecting: host, port, password and the authentication method.
 */
class ConnectDialog : public QDialog
{
    Q_OBJECT

public:
    ConnectDialog(const QString& gateway, const QString& host, int port, const QString& password,
                  QWidget* parent = nullptr);

    QString host() const;
    int port() const;
    QString password() const;
    bool hmac() const;

private:
    QLineEdit* m_host;
    QSpinBox* m_port;
    QLineEdit* m_password;
    QCheckBox* m_hmac;
};

} // namespace Tester
} // namespace Velmar
