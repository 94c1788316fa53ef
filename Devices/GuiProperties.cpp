// SPDX-License-Identifier: BSD-3-Clause
#include "GuiProperties.h"

#include <QtGlobal>

namespace Velmar {
namespace Devices {

// These are the marks temperatureUnitMark returns and setTemperatureUnit(QString) reads; only
// CELSIUS is compared there, exactly.
const QString GuiProperties::CELSIUS = QStringLiteral("C");
const QString GuiProperties::FAHRENHEIT = QStringLiteral("F");
const QString GuiProperties::DEFAULT_LANGUAGE = QStringLiteral("en_US");
// What carouselScale returns for a page whose scale was never stored.
const double GuiProperties::DEFAULT_CAROUSEL_SCALE = 0.5;

// Clamps to 0..100, for example 150 becomes 100 and -5 becomes 0; used by the constructor and by
// the dimension and transparency setters.
static int percent(int value)
{
    return qBound(0, value, 100);
}

// Raises anything below -1 to -1, for example -7 becomes -1; only the constructor clamps this way,
// while the timeout setters ignore such values instead.
static int timeout(int seconds)
{
    return qMax(-1, seconds);
}

// The parameters give goHomepageTimeout before hideLabelsTimeout, the reverse of the member order;
// position, folder path, temporary file, definition id and scales start empty, the version at -1
// and the dialog size at (-1, -1).
GuiProperties::GuiProperties(const QString& language, int dimension, int transparency,
                             int goHomepageTimeout, int hideLabelsTimeout, const QString& skin,
                             TemperatureUnit unit, const QString& installConfigFileName)
    : m_language(language)
    , m_dimension(percent(dimension))
    , m_transparency(percent(transparency))
    , m_hideLabelsTimeout(timeout(hideLabelsTimeout))
    , m_goHomepageTimeout(timeout(goHomepageTimeout))
    , m_skin(skin)
    , m_temperatureUnit(unit)
    , m_installConfigFileName(installConfigFileName)
{
}

// Uses BaseObservable's default constructor rather than its copy, so the copy starts without
// observers; copyFields then takes every field.
GuiProperties::GuiProperties(const GuiProperties& other) : BaseObservable()
{
    copyFields(other);
}

GuiProperties& GuiProperties::operator=(const GuiProperties& other)
{
    if (this == &other)
        return *this;
    // The comparison must come before copyFields, after which both sides are always equal; a
    // difference only in position, temporary file name or carousel scales is copied without a
    // report, since operator== ignores them.
    const bool differs = *this != other;
    copyFields(other);
    if (differs)
        reportChanged(ChangeArgs(ChangeTypeProperty));
    return *this;
}

// Copies every data member; a new member has to be added here, and also to operator== when it
// belongs to the project settings.
void GuiProperties::copyFields(const GuiProperties& other)
{
    m_position = other.m_position;
    m_alwaysOnTop = other.m_alwaysOnTop;
    m_language = other.m_language;
    m_dimension = other.m_dimension;
    m_transparency = other.m_transparency;
    m_hideLabelsTimeout = other.m_hideLabelsTimeout;
    m_goHomepageTimeout = other.m_goHomepageTimeout;
    m_skin = other.m_skin;
    m_temperatureUnit = other.m_temperatureUnit;
    m_installConfigFileName = other.m_installConfigFileName;
    m_lastConfigFolderPath = other.m_lastConfigFolderPath;
    m_tempConfigFileName = other.m_tempConfigFileName;
    m_lastDefConfigId = other.m_lastDefConfigId;
    m_lastDefConfigVersion = other.m_lastDefConfigVersion;
    m_carouselScales = other.m_carouselScales;
    m_isUserConfDialogMaximized = other.m_isUserConfDialogMaximized;
    m_userConfDialogSize = other.m_userConfDialogSize;
}

QString GuiProperties::temperatureUnitMark() const
{
    return m_temperatureUnit == TemperatureUnitFahrenheit ? FAHRENHEIT : CELSIUS;
}

// For example, an empty temporary name with the installed name "a.cfg" gives "a.cfg".
QString GuiProperties::currentFileName() const
{
    return m_tempConfigFileName.isEmpty() ? m_installConfigFileName : m_tempConfigFileName;
}

double GuiProperties::carouselScale(ConfigPage::PageType type) const
{
    // QMap::value returns the default when the page type has no entry.
    return m_carouselScales.value(type, DEFAULT_CAROUSEL_SCALE);
}

// Stores @p value in @p field and reports, when it differs.
template <typename T>
static void assignReported(GuiProperties* properties, T& field, const T& value)
{
    // An equal value returns before the assignment, so repeating the same value sends no
    // notification.
    if (field == value)
        return;
    field = value;
    properties->reportChanged(ChangeArgs(ChangeTypeProperty));
}

void GuiProperties::setLanguage(const QString& language)
{
    assignReported(this, m_language, language);
}

void GuiProperties::setSkin(const QString& skin)
{
    assignReported(this, m_skin, skin);
}

void GuiProperties::setTemperatureUnit(TemperatureUnit unit)
{
    assignReported(this, m_temperatureUnit, unit);
}

void GuiProperties::setTemperatureUnit(const QString& mark)
{
    // Goes through the enum setter, so an unchanged unit is not reported.
    setTemperatureUnit(mark == CELSIUS ? TemperatureUnitCelsius : TemperatureUnitFahrenheit);
}

void GuiProperties::setIsUserConfDialogMaximized(bool maximized)
{
    assignReported(this, m_isUserConfDialogMaximized, maximized);
}

void GuiProperties::setHideLabelsTimeout(int seconds)
{
    // The check runs before assignReported: -5 leaves the old timeout and reports nothing, while
    // -1 itself is accepted.
    if (seconds < -1)
        return;
    assignReported(this, m_hideLabelsTimeout, seconds);
}

void GuiProperties::setGoHomepageTimeout(int seconds)
{
    if (seconds < -1)
        return;
    assignReported(this, m_goHomepageTimeout, seconds);
}

void GuiProperties::setUserConfDialogSize(const QSize& size)
{
    assignReported(this, m_userConfDialogSize, size);
}

// Unlike the other reported setters there is no equality check, so even the current value reports;
// an out-of-range value is clamped before it is stored.
void GuiProperties::setDimension(int dimension)
{
    m_dimension = percent(dimension);
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void GuiProperties::setTransparency(int transparency)
{
    m_transparency = percent(transparency);
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void GuiProperties::setCarouselScale(ConfigPage::PageType type, double scale)
{
    // Stored silently, with no report, and replaces any earlier scale of that page.
    m_carouselScales.insert(type, scale);
}

void GuiProperties::setInstallConfigFileName(const QString& name)
{
    // The same name returns early and keeps the temporary name; a different one clears it, so
    // currentFileName falls back to the new installed name, and no report is sent.
    if (name == m_installConfigFileName)
        return;
    m_installConfigFileName = name;
    m_tempConfigFileName.clear();
}

bool GuiProperties::operator==(const GuiProperties& other) const
{
    return m_language == other.m_language && m_alwaysOnTop == other.m_alwaysOnTop
           && m_dimension == other.m_dimension && m_transparency == other.m_transparency
           && m_hideLabelsTimeout == other.m_hideLabelsTimeout
           && m_goHomepageTimeout == other.m_goHomepageTimeout && m_skin == other.m_skin
           && m_temperatureUnit == other.m_temperatureUnit
           && m_installConfigFileName == other.m_installConfigFileName
           && m_lastConfigFolderPath == other.m_lastConfigFolderPath
           && m_lastDefConfigId == other.m_lastDefConfigId
           && m_lastDefConfigVersion == other.m_lastDefConfigVersion
           && m_isUserConfDialogMaximized == other.m_isUserConfDialogMaximized
           && m_userConfDialogSize == other.m_userConfDialogSize;
}

} // namespace Devices
} // namespace Velmar
