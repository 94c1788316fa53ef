// SPDX-License-Identifier: BSD-3-Clause
#include "ConnectDialog.h"

#include "HostValidator.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace Velmar {
namespace Tester {

// This is the highest TCP port. The spin box starts at 1, so port 0 is never offered.
static const int PORT_MAX = 65535;

ConnectDialog::ConnectDialog(const QString& gateway, const QString& host, int port,
                             const QString& password, QWidget* parent)
    : QDialog(parent)
    , m_host(new QLineEdit(host, this))
    , m_port(new QSpinBox(this))
    , m_password(new QLineEdit(password, this))
    , m_hmac(new QCheckBox(tr("HMAC authentication"), this))
{
    setWindowTitle(tr("Connect to %1").arg(gateway));
    m_host->setObjectName(QStringLiteral("connectHost"));
    m_port->setObjectName(QStringLiteral("connectPort"));
    m_password->setObjectName(QStringLiteral("connectPassword"));
    m_hmac->setObjectName(QStringLiteral("connectHmac"));
    m_port->setRange(1, PORT_MAX);
    // A stored port outside the range is brought into it; for example, 0 becomes 1 and 70000
    // becomes 65535.
    m_port->setValue(qBound(1, port, PORT_MAX));
    m_host->setValidator(new HostValidator(m_host));
    // The password is readable only while it is being edited and is masked otherwise.
    m_password->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Host"), m_host);
    form->addRow(tr("Port"), m_port);
    form->addRow(tr("Password"), m_password);
    form->addRow(QString(), m_hmac);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Connect"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connect stays enabled only while the host holds something besides whitespace. host() trims
    // in the same way.
    auto check = [this, buttons] {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_host->text().trimmed().isEmpty());
    };
    connect(m_host, &QLineEdit::textChanged, this, check);
    // textChanged does not fire for the text given to the constructor, so the button's first state
    // is set here.
    check();
}

QString ConnectDialog::host() const
{
    // The host is trimmed, so "  gw  " connects as "gw".
    return m_host->text().trimmed();
}

int ConnectDialog::port() const
{
    return m_port->value();
}

QString ConnectDialog::password() const
{
    // The password is returned untrimmed because its spaces may be part of it.
    return m_password->text();
}

bool ConnectDialog::hmac() const
{
    return m_hmac->isChecked();
}

} // namespace Tester
} // namespace Velmar
