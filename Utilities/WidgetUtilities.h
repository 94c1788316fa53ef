// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QRect>
#include <Qt>

class QTextEdit;
class QWidget;

namespace Velmar {
namespace Utilities {

/** Window operations: staying on top, coming to the front, the desktop's extent. */
class UTILITIES_EXPORT WidgetUtilities
{
public:
    /** Whether @p widget's window flags ask to stay on top; false for null. */
    static bool isWidgetOnTop(const QWidget* widget);
    /**
     * Sets or clears the stay-on-top flag of @p widget. A visible window stays visible (changing
     * window flags hides it) and keeps the application's icon.
     */
    static void setWindgetOnTop(QWidget* widget, bool onTop);
    /**
     * Restores @p widget from minimised, raises and activates it. With @p force the window
     * system is also asked directly to give the window the input focus. @p unused is ignored.
     */
    static void moveToTop(QWidget* widget, bool force, bool unused = false);
    /** Union of all screens' geometries, or of their available geometries. */
    static QRect desktopGeometry(bool available);
    /** Nothing to do on the platforms of this build. */
    static void removeTaskbarIconOnLinux(QWidget* widget);
    /** Sets the default text direction of @p edit's document when it differs. */
    static void changeTextEditTextDirection(QTextEdit* edit, Qt::LayoutDirection direction);

private:
    WidgetUtilities() = delete;
};

} // namespace Utilities
} // namespace Velmar
