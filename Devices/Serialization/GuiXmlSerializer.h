// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/ConfigPage.h"
#include "Devices/DevicesGlobal.h"

#include <QByteArray>
#include <QDomElement>
#include <QMap>
#include <QString>

namespace Velmar {
namespace Devices {

class GuiProperties;

namespace Serialization {

class XmlSink;

/**
 * The "gui" element that holds GuiProperties, as embedded in the project document and in the
 * user settings file.
 */
class DEVICES_EXPORT GuiXmlSerializer
{
public:
    static const QString GUI_TAG;
    static const QString GUI_POSITION_TAG;
    static const QString GUI_POSITION_X_TAG;
    static const QString GUI_POSITION_Y_TAG;
    static const QString ALWAYS_ON_TOP_TAG;
    static const QString GUI_LANGUAGE_TAG;
    static const QString GUI_DIMENSION_TAG;
    static const QString GUI_TRANSPARENCY_TAG;
    static const QString GUI_LABELS_TAG;
    static const QString GUI_TIMEOUTAUTOHIDE_TAG;
    static const QString GUI_TIMEOUTGOHOMEPAGE_TAG;
    static const QString GUI_SKIN_TAG;
    static const QString GUI_UNITS_TAG;
    static const QString GUI_TEMPERATURE_TAG;
    static const QString GUI_LAUNCHATSTARTUP_TAG;
    static const QString PAGE_SETTINGS_TAG;
    static const QString PAGE_TAG;
    static const QString PAGE_TYPE_ID_TAG;
    static const QString CAROUSEL_SCALE_TAG;
    static const QString USER_CONF_DIALOG_MAXIMIZED_TAG;
    static const QString USER_CONF_DIALOG_SIZE_TAG;
    static const QString INSTALLCONFIGFILENAME_TAG;
    static const QString LAST_CONFIG_FOLDER_PATH_TAG;
    static const QString LAST_DEF_CONFIG_ID_TAG;
    static const QString LAST_DEF_CONFIG_VER_TAG;

    /** Replaces the "gui" child of @p parent by one built from @p gui. */
    static void writeTo(QDomNode& parent, const GuiProperties& gui);
    /** Writes the "gui" element for @p gui into @p sink. */
    static void write(XmlSink& sink, const GuiProperties& gui);
    /** Appends one "page" per carousel scale to @p pageSettings. */
    static void writePageSettings(QDomNode& pageSettings,
                                  const QMap<ConfigPage::PageType, double>& scales);

    /** Applies every element present in the "gui" child of @p parent through the setters. */
    static void read(const QDomElement& parent, GuiProperties& gui);
    static void readPageSettings(const QDomElement& pageSettings, GuiProperties& gui);
    /** Reads the first "gui" element anywhere in the XML text; false when there is none. */
    static bool read(GuiProperties& gui, const QString& xmlText);
    static bool read(GuiProperties& gui, const QByteArray& xmlData);
    /** Reads the first "gui" element of the XML file @p path; false when there is none. */
    static bool read(const QString& path, GuiProperties& gui);

    /**
     * Replaces the first "gui" element of the existing XML file @p path. A file that does not
     * exist, does not parse or has no "gui" element is left alone (false). The file is replaced
     * only once the new text was written whole.
     */
    static bool write(const QString& path, const GuiProperties& gui);

private:
    GuiXmlSerializer() = delete;
    static void readElement(const QDomElement& element, GuiProperties& gui);
    static bool readFirst(const QDomDocument& document, GuiProperties& gui);
    static void writePageSettings(XmlSink& sink, const QMap<ConfigPage::PageType, double>& scales);
};

} // namespace Serialization
} // namespace Devices
} // namespace Velmar
