// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QMap>
#include <QString>

namespace Velmar {
namespace Utilities {

/**
 * Start-up settings of the product family: read once from the read-only init.xml beside the
 * executable, then from the application's INI file. The locale, the configurator's column
 * widths and the last opened path are written back to the INI file.
 */
class UTILITIES_EXPORT InitSettings
{
public:
    static const double DEFAULT_FAVORITE_SCALE;
    static const double MIN_SCALE;
    static const double MAX_SCALE;
    static const int NA_INT_VALUE;
    static const QString LOCALE;
    static const QString CONFIGURATOR_COL_WIDTHS;
    static const QString LAST_OPENED_PATH;

    /** Reads init.xml and the INI file unless they were read since the last writeSettings(). */
    static void readSettings();
    /** Reads the INI-backed settings (and the common ones) from the INI file @p iniFilePath. */
    static void readSettings(const QString& iniFilePath);
    /** Reads the init.xml file @p path; a missing or malformed file changes nothing. */
    static void readInitFile(const QString& path);
    /** Writes the locale, column widths and last opened path; the next read reads again. */
    static void writeSettings();

    /** Reads the settings if needed; falls back to "en_US". */
    static QString locale();
    static void setLocale(const QString& locale);
    static QString domainName();

    static int panelMinHeight();
    static int panelMinWidth();
    static int panelMaxHeight();
    static int panelMaxWidth();
    static int favouriteMinHeight();
    static int favouriteMinWidth();
    static int favouriteMaxHeight();
    static int favouriteMaxWidth();
    static int panelMinTransparency();
    static int panelMaxTransparency();
    static int maxDescriptionChars();
    static int defaultOpenPort();
    static int maxDevicesPerType();

    static QString& softwareUpdateLink();
    static QMap<int, int>& configuratorColumnWidths();
    static QString& lastOpenedPath();

    static QString lightGradientColor();
    static QString darkGradientColor();
    static QString selectionLightGradientColor();
    static QString selectionDarkGradientColor();
    static QString backgroundColor();
    static QString borderColor();
    static QString menuItemSelectedColor();
    static QString appIconFileName();
    static QString brandImageFileName();
    static QString logoFileName();
    static QString splashImageFile();

    static int s_minHeight;
    static int s_minWidth;
    static int s_maxHeight;
    static int s_maxWidth;
    static int s_favouriteMinHeight;
    static int s_favouriteMinWidth;
    static int s_favouriteMaxHeight;
    static int s_favouriteMaxWidth;
    static int s_transparencyMin;
    static int s_transparencyMax;
    static int s_maxDescriptionChars;
    static int s_defaultOpenPort;
    static int s_maxDevicesPerType;
    static QString s_softwareUpdateLink;
    static QString s_locale;
    static QMap<int, int> s_confColumnWidths;
    static QString s_lastOpenedPath;
    static QString s_orgDomain;
    static bool s_read;

private:
    InitSettings() = delete;
};

} // namespace Utilities
} // namespace Velmar
