// SPDX-License-Identifier: BSD-3-Clause
#include "WidgetUtilities.h"

#include <QApplication>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QWidget>
#include <QWindow>

namespace Velmar {
namespace Utilities {

bool WidgetUtilities::isWidgetOnTop(const QWidget* widget)
{
    return widget && widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void WidgetUtilities::setWindgetOnTop(QWidget* widget, bool onTop)
{
    if (!widget)
        return;
    // Changing window flags hides a shown window, so visibility is noted first and restored by
    // show() afterwards.
    const bool wasVisible = widget->isVisible();
    widget->setWindowFlags(widget->windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop));
    widget->setWindowIcon(QApplication::windowIcon());
    if (wasVisible)
        widget->show();
}

void WidgetUtilities::moveToTop(QWidget* widget, bool force, bool unused)
{
    Q_UNUSED(unused)
    if (!widget)
        return;
    // Only the minimised bit is cleared, so a maximised or full-screen state survives the restore.
    widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
    widget->raise();
    widget->activateWindow();
    // Window systems may refuse focus to a window of a background application; asking the
    // native window directly is the portable way to insist.
    if (force) {
        // The top-level window's native handle is null until a native window exists, and then the
        // direct request is skipped.
        if (QWindow* window = widget->window()->windowHandle())
            window->requestActivate();
    }
}

QRect WidgetUtilities::desktopGeometry(bool available)
{
    QRect geometry;
    const QList<QScreen*> screens = QGuiApplication::screens();
    // united() with a null rectangle returns the other one, so the result grows to cover every
    // screen; two side-by-side 1920x1080 screens give 3840x1080, and no screens give a null
    // rectangle.
    for (const QScreen* screen : screens)
        geometry = geometry.united(available ? screen->availableGeometry() : screen->geometry());
    return geometry;
}

void WidgetUtilities::removeTaskbarIconOnLinux(QWidget* widget)
{
    Q_UNUSED(widget)
}

void WidgetUtilities::changeTextEditTextDirection(QTextEdit* edit, Qt::LayoutDirection direction)
{
    if (!edit)
        return;
    QTextDocument* document = edit->document();
    QTextOption option = document->defaultTextOption();
    // An unchanged direction returns early, so the document is not given an option identical to
    // its own.
    if (option.textDirection() == direction)
        return;
    option.setTextDirection(direction);
    document->setDefaultTextOption(option);
}

} // namespace Utilities
} // namespace Velmar
