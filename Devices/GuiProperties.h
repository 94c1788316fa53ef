// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseObservable.h"
#include "ConfigPage.h"
#include "DevicesGlobal.h"

#include <QMap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QUuid>

namespace Velmar {
namespace Devices {

/**
 * The display settings stored with a project. Settings the user sees as part of the project
 * report their changes; window positions and file bookkeeping are stored silently.
 */
class DEVICES_EXPORT GuiProperties : public BaseObservable
{
public:
    enum TemperatureUnit : int { TemperatureUnitCelsius = 0, TemperatureUnitFahrenheit = 1 };

    static const QString CELSIUS;
    static const QString FAHRENHEIT;
    /** The language of a new project. */
    static const QString DEFAULT_LANGUAGE;
    static const double DEFAULT_CAROUSEL_SCALE;

    /** Dimension and transparency are kept within 0 to 100, the timeouts at -1 or more. */
    GuiProperties(const QString& language, int dimension, int transparency, int goHomepageTimeout,
                  int hideLabelsTimeout, const QString& skin, TemperatureUnit unit,
                  const QString& installConfigFileName);
    /** The copy has no observer. */
    GuiProperties(const GuiProperties& other);
    /** Keeps this object's observer, and reports a change when the settings differ. */
    GuiProperties& operator=(const GuiProperties& other);

    QPoint position() const { return m_position; }
    bool alwaysOnTop() const { return m_alwaysOnTop; }
    QString language() const { return m_language; }
    int dimension() const { return m_dimension; }
    int transparency() const { return m_transparency; }
    int hideLabelsTimeout() const { return m_hideLabelsTimeout; }
    int goHomepageTimeout() const { return m_goHomepageTimeout; }
    QString skin() const { return m_skin; }
    TemperatureUnit temperatureUnit() const { return m_temperatureUnit; }
    /** "F" for Fahrenheit, else "C". */
    QString temperatureUnitMark() const;
    QString installConfigFileName() const { return m_installConfigFileName; }
    QString lastConfigFolderPath() const { return m_lastConfigFolderPath; }
    QString tempConfigFileName() const { return m_tempConfigFileName; }
    /** The temporary file name when there is one, else the installed one. */
    QString currentFileName() const;
    QUuid lastDefConfigId() const { return m_lastDefConfigId; }
    int lastDefConfigVersion() const { return m_lastDefConfigVersion; }
    /** The stored scale of a page's carousel, or DEFAULT_CAROUSEL_SCALE. */
    double carouselScale(ConfigPage::PageType type) const;
    const QMap<ConfigPage::PageType, double>& carouselScales() const { return m_carouselScales; }
    bool isUserConfDialogMaximized() const { return m_isUserConfDialogMaximized; }
    QSize userConfDialogSize() const { return m_userConfDialogSize; }

    void setLanguage(const QString& language);
    void setSkin(const QString& skin);
    void setTemperatureUnit(TemperatureUnit unit);
    /** "C" is Celsius, any other text Fahrenheit. */
    void setTemperatureUnit(const QString& mark);
    void setIsUserConfDialogMaximized(bool maximized);
    /** Values below -1 are ignored. */
    void setHideLabelsTimeout(int seconds);
    /** Values below -1 are ignored. */
    void setGoHomepageTimeout(int seconds);
    void setUserConfDialogSize(const QSize& size);
    /** Kept within 0 to 100; reported on every call. */
    void setDimension(int dimension);
    /** Kept within 0 to 100; reported on every call. */
    void setTransparency(int transparency);

    void setPosition(const QPoint& position) { m_position = position; }
    void setAlwaysOnTop(bool onTop) { m_alwaysOnTop = onTop; }
    void setLastConfigFolderPath(const QString& path) { m_lastConfigFolderPath = path; }
    void setTempConfigFileName(const QString& name) { m_tempConfigFileName = name; }
    void setLastDefConfigId(const QUuid& id) { m_lastDefConfigId = id; }
    void setLastDefConfigVersion(int version) { m_lastDefConfigVersion = version; }
    void setCarouselScale(ConfigPage::PageType type, double scale);
    /** A new installed file name also forgets the temporary one. */
    void setInstallConfigFileName(const QString& name);

    /** Compares the settings a project keeps, not the position, temporary file or scales. */
    bool operator==(const GuiProperties& other) const;
    bool operator!=(const GuiProperties& other) const { return !(*this == other); }

private:
    void copyFields(const GuiProperties& other);

    QPoint m_position;
    bool m_alwaysOnTop = false;
    QString m_language;
    int m_dimension;
    int m_transparency;
    int m_hideLabelsTimeout;
    int m_goHomepageTimeout;
    QString m_skin;
    TemperatureUnit m_temperatureUnit;
    QString m_installConfigFileName;
    QString m_lastConfigFolderPath;
    QString m_tempConfigFileName;
    QUuid m_lastDefConfigId;
    int m_lastDefConfigVersion = -1;
    QMap<ConfigPage::PageType, double> m_carouselScales;
    bool m_isUserConfDialogMaximized = false;
    QSize m_userConfDialogSize = QSize(-1, -1);
};

} // namespace Devices
} // namespace Velmar
