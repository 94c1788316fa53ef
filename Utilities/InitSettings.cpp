// SPDX-License-Identifier: BSD-3-Clause
#include "InitSettings.h"

#include "CommonIniSettings.h"
#include "Globals.h"
#include "Localization/LanguageSettings.h"
#include "PathProvider.h"
#include "PrivateIniFile.h"
#include "XmlReader.h"

#include <QByteArray>
#include <QDataStream>
#include <QDomDocument>
#include <QDomElement>
#include <QIODevice>
#include <QSettings>

namespace Velmar {
namespace Utilities {

// DEFAULT_FAVORITE_SCALE, MIN_SCALE and MAX_SCALE are public constants that the rest of this file
// does not read.
const double InitSettings::DEFAULT_FAVORITE_SCALE = 0.3;
const double InitSettings::MIN_SCALE = 0.5;
const double InitSettings::MAX_SCALE = 3.0;
// Every numeric setting starts at this value, and valueOr() treats any negative number as unset,
// so the getters fall back to their DEFAULT_ constants.
const int InitSettings::NA_INT_VALUE = -1;
const QString InitSettings::LOCALE = QStringLiteral("locale");
const QString InitSettings::CONFIGURATOR_COL_WIDTHS = QStringLiteral("configurator_col_widths");
const QString InitSettings::LAST_OPENED_PATH = QStringLiteral("last_opened_path");

// These fields stay at NA_INT_VALUE until readInitFile() stores a value. Until then each getter
// answers with its default, for example panelMinHeight() returns 80.
int InitSettings::s_minHeight = InitSettings::NA_INT_VALUE;
int InitSettings::s_minWidth = InitSettings::NA_INT_VALUE;
int InitSettings::s_maxHeight = InitSettings::NA_INT_VALUE;
int InitSettings::s_maxWidth = InitSettings::NA_INT_VALUE;
int InitSettings::s_favouriteMinHeight = InitSettings::NA_INT_VALUE;
int InitSettings::s_favouriteMinWidth = InitSettings::NA_INT_VALUE;
int InitSettings::s_favouriteMaxHeight = InitSettings::NA_INT_VALUE;
int InitSettings::s_favouriteMaxWidth = InitSettings::NA_INT_VALUE;
int InitSettings::s_transparencyMin = InitSettings::NA_INT_VALUE;
int InitSettings::s_transparencyMax = InitSettings::NA_INT_VALUE;
int InitSettings::s_maxDescriptionChars = InitSettings::NA_INT_VALUE;
int InitSettings::s_defaultOpenPort = InitSettings::NA_INT_VALUE;
int InitSettings::s_maxDevicesPerType = InitSettings::NA_INT_VALUE;
QString InitSettings::s_softwareUpdateLink;
QString InitSettings::s_locale;
QMap<int, int> InitSettings::s_confColumnWidths;
QString InitSettings::s_lastOpenedPath;
// s_orgDomain is public and is not set in this file; while it is empty, domainName() defers to
// Globals.
QString InitSettings::s_orgDomain;
// s_read guards readSettings(). writeSettings() clears it, so the next readSettings() reads both
// files again.
bool InitSettings::s_read = false;

namespace {

// These lower and upper bounds are passed to XmlReader::loadIntValue for the panel dimensions, the
// favourite dimensions and the transparency.
const int PANEL_MIN_SIZE = 50;
const int PANEL_MAX_SIZE = 900;
const int FAVOURITE_MIN_SIZE = 25;
const int FAVOURITE_MAX_SIZE = 600;
const int TRANSPARENCY_MIN = 0;
const int TRANSPARENCY_MAX = 90;

// The getters answer with these values while the matching field is still negative.
const int DEFAULT_PANEL_MIN_SIZE = 80;
const int DEFAULT_PANEL_MAX_SIZE = 460;
const int DEFAULT_FAVOURITE_MIN_SIZE = 40;
const int DEFAULT_FAVOURITE_MAX_SIZE = 230;
const int DEFAULT_MIN_TRANSPARENCY = 0;
const int DEFAULT_MAX_TRANSPARENCY = 80;
const int DEFAULT_MAX_DESCRIPTION_CHARS = 30;
const int DEFAULT_OPEN_PORT = 20000;
const int DEFAULT_MAX_DEVICES_PER_TYPE = 20;

// Only negative values count as unset, so zero is kept. For example, valueOr(-1, 80) gives 80 and
// valueOr(0, 80) gives 0.
int valueOr(int value, int fallback)
{
    return value < 0 ? fallback : value;
}

// The brand is looked up again on every call. Only the organisation name "Brenmoor" (company() ==
// 2) selects the second string; any other name selects the first.
QString byBrand(const char* velmar, const char* brenmoor)
{
    return QString::fromLatin1(Globals::company() == 2 ? brenmoor : velmar);
}

// Reads the four bounds of a dimension element and keeps each minimum at most its maximum.
void readDimension(const QDomElement& dimension, int lower, int upper, int& minHeight,
                   int& minWidth, int& maxHeight, int& maxWidth)
{
    minHeight = XmlReader::loadIntValue(dimension, QStringLiteral("minheight"), lower, upper, true);
    minWidth = XmlReader::loadIntValue(dimension, QStringLiteral("minwidth"), lower, upper, true);
    maxHeight
        = XmlReader::loadIntValue(dimension, QStringLiteral("maxheight"), lower, upper, false);
    maxWidth = XmlReader::loadIntValue(dimension, QStringLiteral("maxwidth"), lower, upper, false);
    // A minimum larger than its maximum is lowered, never the maximum raised. For example,
    // minwidth 300 with maxwidth 200 ends with both at 200.
    if (maxWidth < minWidth)
        minWidth = maxWidth;
    if (maxHeight < minHeight)
        minHeight = maxHeight;
}

} // namespace

// init.xml is read before the INI file, so a non-empty locale in the INI file overrides the one
// from init.xml. The flag is set even when either file is missing, so a missing file is not
// retried until writeSettings().
void InitSettings::readSettings()
{
    if (s_read)
        return;
    readInitFile(PathProvider::configInitFullName());
    readSettings(PathProvider::iniFilePath());
    s_read = true;
}

void InitSettings::readInitFile(const QString& path)
{
    QDomDocument document;
    // A file that cannot be loaded, or that has no <init> root, leaves every stored value
    // unchanged.
    if (!XmlReader::loadDocument(document, path))
        return;
    const QDomElement init = document.firstChildElement(QStringLiteral("init"));
    if (init.isNull())
        return;

    const QDomElement gui = init.firstChildElement(QStringLiteral("gui"));
    // Without a <gui> element, the locale, the dimensions, the transparency and the label length
    // all keep their previous values.
    if (!gui.isNull()) {
        const QDomElement localeElement = gui.firstChildElement(QStringLiteral("locale"));
        // An empty <locale> element is ignored, so the locale read earlier is kept.
        if (!localeElement.isNull() && !localeElement.text().isEmpty())
            setLocale(localeElement.text());

        readDimension(gui.firstChildElement(QStringLiteral("dimension")), PANEL_MIN_SIZE,
                      PANEL_MAX_SIZE, s_minHeight, s_minWidth, s_maxHeight, s_maxWidth);
        readDimension(gui.firstChildElement(QStringLiteral("favourite"))
                          .firstChildElement(QStringLiteral("dimension")),
                      FAVOURITE_MIN_SIZE, FAVOURITE_MAX_SIZE, s_favouriteMinHeight,
                      s_favouriteMinWidth, s_favouriteMaxHeight, s_favouriteMaxWidth);

        const QDomElement transparency = gui.firstChildElement(QStringLiteral("transparency"));
        s_transparencyMin = XmlReader::loadIntValue(transparency, QStringLiteral("minvalue"),
                                                    TRANSPARENCY_MIN, TRANSPARENCY_MAX, true);
        s_transparencyMax = XmlReader::loadIntValue(transparency, QStringLiteral("maxvalue"),
                                                    TRANSPARENCY_MIN, TRANSPARENCY_MAX, false);
        // This applies the same rule as readDimension(): for example, minvalue 70 with maxvalue 50
        // leaves both at 50.
        if (s_transparencyMax < s_transparencyMin)
            s_transparencyMin = s_transparencyMax;

        // No bounds are passed here, unlike the dimension and transparency reads.
        s_maxDescriptionChars = XmlReader::loadIntValue(
            gui.firstChildElement(QStringLiteral("labels")), QStringLiteral("maxchars"));
    }

    // The <communication> and <items> sections are read whether or not <gui> exists.
    const QDomElement communication = init.firstChildElement(QStringLiteral("communication"));
    s_defaultOpenPort = XmlReader::loadIntValue(communication, QStringLiteral("defaultopenport"));
    const QDomElement link = communication.firstChildElement(QStringLiteral("swupdatelink"));
    // The update link is replaced only when the element is present; otherwise the earlier text,
    // empty at start, is kept.
    if (!link.isNull())
        s_softwareUpdateLink = link.text();

    s_maxDevicesPerType = XmlReader::loadIntValue(init.firstChildElement(QStringLiteral("items")),
                                                  QStringLiteral("maxitemforpage"));
}

void InitSettings::readSettings(const QString& iniFilePath)
{
    // The INI file is read through QSettings in IniFormat. writeSettings() writes the same three
    // keys through PrivateIniFile.
    const QSettings settings(iniFilePath, QSettings::IniFormat);
    const QString iniLocale = settings.value(LOCALE).toString();

    QMap<int, int> widths;
    // The widths are stored as a QMap<int, int> serialised with QDataStream inside a byte array. A
    // missing key gives an empty array, the read runs past its end, and the map is cleared below.
    QByteArray widthsData = settings.value(CONFIGURATOR_COL_WIDTHS).toByteArray();
    QDataStream stream(&widthsData, QIODevice::ReadOnly);
    stream >> widths;
    // A truncated or garbled array must not leave a half-read map behind.
    if (stream.status() != QDataStream::Ok)
        widths.clear();
    // The map is replaced as a whole, so widths from an earlier read never survive a failed one.
    s_confColumnWidths = widths;

    // An empty INI locale keeps the value from init.xml or from setLocale().
    if (!iniLocale.isEmpty())
        s_locale = iniLocale;
    // Unlike the locale, the last opened path is overwritten even when the key is absent, and it
    // then becomes empty.
    s_lastOpenedPath = settings.value(LAST_OPENED_PATH).toString();
    // The common settings are read from the same QSettings object, so they come from the same
    // file.
    CommonIniSettings::readSettings(settings);
}

void InitSettings::writeSettings()
{
    // The lambda serialises the column widths exactly as readSettings() deserialises them;
    // changing one format without the other loses the stored widths.
    PrivateIniFile::write(PathProvider::iniFilePath(), [](QSettings& settings) {
        settings.setValue(LOCALE, s_locale);

        QByteArray widthsData;
        QDataStream stream(&widthsData, QIODevice::WriteOnly);
        stream << s_confColumnWidths;
        settings.setValue(CONFIGURATOR_COL_WIDTHS, widthsData);

        settings.setValue(LAST_OPENED_PATH, s_lastOpenedPath);
    });
    // Clearing the flag makes the next readSettings() reload both init.xml and the INI file, not
    // only what was written here.
    s_read = false;
}

QString InitSettings::locale()
{
    // The read runs only on the first call, or after writeSettings(). The getters below never
    // trigger it, so they return defaults until it has run.
    readSettings();
    if (s_locale.isEmpty())
        s_locale = Localization::LanguageSettings::DEFAULT_LOCALE;
    return s_locale;
}

// The change stays in memory until writeSettings(). A readSettings() that follows a
// writeSettings() can replace it with the file's locale.
void InitSettings::setLocale(const QString& locale)
{
    s_locale = locale;
}

QString InitSettings::domainName()
{
    return s_orgDomain.isEmpty() ? Globals::domainName() : s_orgDomain;
}

int InitSettings::panelMinHeight()
{
    // Like the other numeric getters, this one never reads a file itself: it returns the last
    // stored value, or the default while that value is negative.
    return valueOr(s_minHeight, DEFAULT_PANEL_MIN_SIZE);
}

int InitSettings::panelMinWidth()
{
    return valueOr(s_minWidth, DEFAULT_PANEL_MIN_SIZE);
}

int InitSettings::panelMaxHeight()
{
    return valueOr(s_maxHeight, DEFAULT_PANEL_MAX_SIZE);
}

int InitSettings::panelMaxWidth()
{
    return valueOr(s_maxWidth, DEFAULT_PANEL_MAX_SIZE);
}

int InitSettings::favouriteMinHeight()
{
    return valueOr(s_favouriteMinHeight, DEFAULT_FAVOURITE_MIN_SIZE);
}

int InitSettings::favouriteMinWidth()
{
    return valueOr(s_favouriteMinWidth, DEFAULT_FAVOURITE_MIN_SIZE);
}

int InitSettings::favouriteMaxHeight()
{
    return valueOr(s_favouriteMaxHeight, DEFAULT_FAVOURITE_MAX_SIZE);
}

int InitSettings::favouriteMaxWidth()
{
    return valueOr(s_favouriteMaxWidth, DEFAULT_FAVOURITE_MAX_SIZE);
}

int InitSettings::panelMinTransparency()
{
    return valueOr(s_transparencyMin, DEFAULT_MIN_TRANSPARENCY);
}

int InitSettings::panelMaxTransparency()
{
    return valueOr(s_transparencyMax, DEFAULT_MAX_TRANSPARENCY);
}

int InitSettings::maxDescriptionChars()
{
    return valueOr(s_maxDescriptionChars, DEFAULT_MAX_DESCRIPTION_CHARS);
}

int InitSettings::defaultOpenPort()
{
    return valueOr(s_defaultOpenPort, DEFAULT_OPEN_PORT);
}

int InitSettings::maxDevicesPerType()
{
    return valueOr(s_maxDevicesPerType, DEFAULT_MAX_DEVICES_PER_TYPE);
}

QString& InitSettings::softwareUpdateLink()
{
    // The reference lets callers edit the value in place. Column widths and the last opened path
    // are persisted by writeSettings(); the update link is never written.
    return s_softwareUpdateLink;
}

QMap<int, int>& InitSettings::configuratorColumnWidths()
{
    return s_confColumnWidths;
}

QString& InitSettings::lastOpenedPath()
{
    return s_lastOpenedPath;
}

QString InitSettings::lightGradientColor()
{
    // The colour strings are chosen by brand through byBrand(), first string for Velmar and second
    // for Brenmoor.
    return byBrand("203, 206, 211", "221, 238, 254");
}

QString InitSettings::darkGradientColor()
{
    return byBrand("152, 161, 170", "183, 215, 253");
}

QString InitSettings::selectionLightGradientColor()
{
    return byBrand("130, 132, 135", "153, 165, 176");
}

QString InitSettings::selectionDarkGradientColor()
{
    return byBrand("84, 89, 94", "127, 149, 176");
}

QString InitSettings::backgroundColor()
{
    return byBrand("204, 204, 204", "194, 219, 249");
}

QString InitSettings::borderColor()
{
    return byBrand("109, 109, 109", "156, 165, 182");
}

QString InitSettings::menuItemSelectedColor()
{
    return byBrand("220, 220, 220", "215, 233, 255");
}

// The app icon and brandImageFileName() return the same resource paths.
QString InitSettings::appIconFileName()
{
    return byBrand(":/Images/Velmar.png", ":/Images/Brenmoor.png");
}

QString InitSettings::brandImageFileName()
{
    return byBrand(":/Images/Velmar.png", ":/Images/Brenmoor.png");
}

QString InitSettings::logoFileName()
{
    return byBrand(":/Images/VelmarLogo.png", ":/Images/BrenmoorLogo.png");
}

QString InitSettings::splashImageFile()
{
    return byBrand(":/Images/SplashVelmar.png", ":/Images/SplashBrenmoor.png");
}

} // namespace Utilities
} // namespace Velmar
