// SPDX-License-Identifier: BSD-3-Clause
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
    if (event->type() == QEvent::LayoutRequest)
        fitFrame();
    return handled;
}

void TesterWindow::fitFrame()
{
    QWidget* frame = parentWidget();
    if (!frame)
        return;
    // Longer translations must not be cut: once the layout has taken in the new texts, the
    // sub-window grows to what the tab needs...
    const QSize smallest = frame->minimumSizeHint();
    QSize size = frame->size().expandedTo(smallest);
    QPoint position = frame->pos();
    // ...but no further than the area it is shown in, and within it, so that its title bar
    // and close button stay in sight. Only a tab that cannot be smaller makes the area scroll.
    QWidget* area = frame->parentWidget();
    if (area && area->isVisible())
        size = size.boundedTo(area->size()).expandedTo(smallest);
    if (size == frame->size())
        return;
    frame->resize(size);
    if (area && area->isVisible()) {
        const QSize room = area->size();
        position.setX(qBound(0, position.x(), qMax(0, room.width() - size.width())));
        position.setY(qBound(0, position.y(), qMax(0, room.height() - size.height())));
        frame->move(position);
    }
}

void TesterWindow::retranslate()
{
    setWindowTitle(tr("Client %1").arg(m_clientNumber));
}

} // namespace Tester
} // namespace Velmar
