// SPDX-License-Identifier: BSD-3-Clause
#include "ConnectionInputs.h"

#include "HostValidator.h"
#include "MaskedItemDelegate.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <QToolButton>

namespace Velmar {
namespace Tester {

ConnectionInputs::ConnectionInputs(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_hostLabel = new QLabel(this);
    m_hostBox = new QComboBox(this);
    m_hostBox->setObjectName(QStringLiteral("hostBox"));
    m_hostBox->setEditable(true);
    m_hostBox->setMinimumWidth(150);
    // The validator is parented to the box. It checks the typed host text, which hostText() later
    // returns as typed, without trimming.
    m_hostBox->setValidator(new HostValidator(m_hostBox));

    m_passwordLabel = new QLabel(this);
    m_passwordBox = new QComboBox(this);
    m_passwordBox->setObjectName(QStringLiteral("passwordBox"));
    m_passwordBox->setEditable(true);
    m_passwordBox->setMinimumWidth(240);
    m_showPasswordButton = new QToolButton(this);
    m_showPasswordButton->setObjectName(QStringLiteral("showPasswordButton"));
    // The button's checked state is what setPasswordShown receives, both from toggled and from
    // retranslate.
    m_showPasswordButton->setCheckable(true);

    // The text is a fixed literal, and retranslate leaves it unchanged.
    m_hmacCheck = new QCheckBox(QStringLiteral("HMAC"), this);
    m_hmacCheck->setObjectName(QStringLiteral("hmacCheck"));

    layout->addWidget(m_hostLabel);
    layout->addWidget(m_hostBox);
    layout->addWidget(m_passwordLabel);
    layout->addWidget(m_passwordBox);
    layout->addWidget(m_showPasswordButton);
    layout->addWidget(m_hmacCheck);
    layout->addStretch(1);

    // The boxes keep histories; their completers, and so the password's popup, follow
    // the model.
    m_hostBox->setModel(new QStringListModel(m_hostBox));
    // Each list model is owned by its box.
    m_passwordBox->setModel(new QStringListModel(m_passwordBox));
    // The drop-down list and the completer popup are two separate views. Each one gets its own
    // delegate, and setPasswordShown switches both together.
    m_passwordListDelegate = new MaskedItemDelegate(this);
    m_passwordBox->view()->setItemDelegate(m_passwordListDelegate);
    // The history is offered in a popup, which must mask it too.
    m_passwordBox->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_passwordPopupDelegate = new MaskedItemDelegate(this);
    // This delegate is set after the completion mode, on the popup of the completer that now
    // follows the password model.
    m_passwordBox->completer()->popup()->setItemDelegate(m_passwordPopupDelegate);
    connect(m_showPasswordButton, &QToolButton::toggled, this,
            [this](bool shown) { setPasswordShown(shown); });
    // retranslate calls setPasswordShown with the unchecked button. The password therefore starts
    // masked in the edit and in both lists, and the button reads Show.
    retranslate();
}

QComboBox* ConnectionInputs::hostBox() const
{
    return m_hostBox;
}

QComboBox* ConnectionInputs::passwordBox() const
{
    return m_passwordBox;
}

QCheckBox* ConnectionInputs::hmacCheck() const
{
    return m_hmacCheck;
}

QString ConnectionInputs::hostText() const
{
    return m_hostBox->currentText();
}

QString ConnectionInputs::password() const
{
    return m_passwordBox->currentText();
}

bool ConnectionInputs::isHmac() const
{
    return m_hmacCheck->isChecked();
}

// The Show button is left out on purpose, so a password can still be read while the inputs are
// locked.
void ConnectionInputs::setInputsEnabled(bool enabled)
{
    m_hostBox->setEnabled(enabled);
    m_passwordBox->setEnabled(enabled);
    m_hmacCheck->setEnabled(enabled);
}

void ConnectionInputs::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ConnectionInputs::setPasswordShown(bool shown)
{
    // The echo mode masks only the edit line. The two delegates mask the history rows.
    m_passwordBox->lineEdit()->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    m_passwordListDelegate->setMasked(!shown);
    m_passwordPopupDelegate->setMasked(!shown);
    // Both views are repainted so that rows already drawn take the new masking.
    m_passwordBox->view()->viewport()->update();
    m_passwordBox->completer()->popup()->viewport()->update();
    m_showPasswordButton->setText(shown ? tr("Hide") : tr("Show"));
    m_showPasswordButton->setToolTip(shown ? tr("Hide the password") : tr("Show the password"));
}

void ConnectionInputs::retranslate()
{
    // This goes first so that the Show or Hide text is translated while the current masking is
    // kept.
    setPasswordShown(m_showPasswordButton->isChecked());
    m_hostLabel->setText(tr("Remote Host"));
    m_passwordLabel->setText(tr("Remote Password"));
}

} // namespace Tester
} // namespace Velmar
