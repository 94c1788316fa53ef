#include "TesterWindow.h"

#include "KelvoTab.h"
#include "TesterSettings.h"

#include <QCloseEvent>
#include <QEvent>
#include <QVBoxLayout>

namespace Velmar {
namespace Tester {

int TesterWindow::s_clientCounter = 1;

TesterWindow::TesterWindow(QWidget* parent)
    : QWidget(parent)
    , m_clientNumber(s_clientCounter++)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tab = new KelvoTab(this);
    layout->addWidget(m_tab);
    connect(TesterSettings::instance(), SIGNAL(cleared()), this, SLOT(onSettingsCleared()));
    retranslate();
}

int TesterWindow::clientNumber() const
{
    return m_clientNumber;
}

KelvoTab* TesterWindow::tab() const
{
    return m_tab;
}

void TesterWindow::onSettingsCleared()
{
}

void TesterWindow::onEditingFinished(QWidget*)
{
}

void TesterWindow::closeEvent(QCloseEvent* event)
{
    m_tab->saveToSettings();
    event->accept();
}

void TesterWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

bool TesterWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Longer translations or error texts must not be cut: once the layout has taken in
    // the new texts, grow the sub-window to what the tab needs.
    if (event->type() == QEvent::LayoutRequest) {
        if (QWidget* frame = parentWidget()) {
            const QSize needed = frame->size().expandedTo(frame->minimumSizeHint());
            if (needed != frame->size())
                frame->resize(needed);
        }
    }
    return handled;
}

void TesterWindow::retranslate()
{
    setWindowTitle(tr("Client %1").arg(m_clientNumber));
}

} // namespace Tester
} // namespace Velmar
