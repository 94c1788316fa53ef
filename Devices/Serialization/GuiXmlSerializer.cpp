// SPDX-License-Identifier: BSD-3-Clause
#include "GuiXmlSerializer.h"

#include "DomTools.h"
#include "DomXmlSink.h"

#include "Devices/GuiProperties.h"

#include <Utilities/BoundedDomParser.h>

#include <QPoint>
#include <QSaveFile>
#include <QSize>
#include <QUuid>

namespace Velmar {
namespace Devices {
namespace Serialization {

using Velmar::Utilities::BoundedDomParser;

// The same constants drive reading and writing. Renaming one changes the file format, and values
// stored under the old name would no longer be read.
const QString GuiXmlSerializer::GUI_TAG = QStringLiteral("gui");
const QString GuiXmlSerializer::GUI_POSITION_TAG = QStringLiteral("position");
const QString GuiXmlSerializer::GUI_POSITION_X_TAG = QStringLiteral("X");
const QString GuiXmlSerializer::GUI_POSITION_Y_TAG = QStringLiteral("Y");
const QString GuiXmlSerializer::ALWAYS_ON_TOP_TAG = QStringLiteral("ontop");
const QString GuiXmlSerializer::GUI_LANGUAGE_TAG = QStringLiteral("language");
const QString GuiXmlSerializer::GUI_DIMENSION_TAG = QStringLiteral("dimension");
const QString GuiXmlSerializer::GUI_TRANSPARENCY_TAG = QStringLiteral("transparency");
const QString GuiXmlSerializer::GUI_LABELS_TAG = QStringLiteral("labels");
const QString GuiXmlSerializer::GUI_TIMEOUTAUTOHIDE_TAG = QStringLiteral("timeoutautohide");
const QString GuiXmlSerializer::GUI_TIMEOUTGOHOMEPAGE_TAG = QStringLiteral("timeoutgohomepage");
const QString GuiXmlSerializer::GUI_SKIN_TAG = QStringLiteral("skin");
const QString GuiXmlSerializer::GUI_UNITS_TAG = QStringLiteral("units");
const QString GuiXmlSerializer::GUI_TEMPERATURE_TAG = QStringLiteral("temperature");
const QString GuiXmlSerializer::GUI_LAUNCHATSTARTUP_TAG = QStringLiteral("launchatstartup");
const QString GuiXmlSerializer::PAGE_SETTINGS_TAG = QStringLiteral("pageSettings");
const QString GuiXmlSerializer::PAGE_TAG = QStringLiteral("page");
const QString GuiXmlSerializer::PAGE_TYPE_ID_TAG = QStringLiteral("typeId");
const QString GuiXmlSerializer::CAROUSEL_SCALE_TAG = QStringLiteral("carouselScale");
const QString GuiXmlSerializer::USER_CONF_DIALOG_MAXIMIZED_TAG
    = QStringLiteral("userConfDialogMaximized");
const QString GuiXmlSerializer::USER_CONF_DIALOG_SIZE_TAG = QStringLiteral("userConfDialogSize");
const QString GuiXmlSerializer::INSTALLCONFIGFILENAME_TAG = QStringLiteral("installconfigfilename");
const QString GuiXmlSerializer::LAST_CONFIG_FOLDER_PATH_TAG
    = QStringLiteral("lastconfigfolderpath");
const QString GuiXmlSerializer::LAST_DEF_CONFIG_ID_TAG = QStringLiteral("lastDefaultConfigId");
const QString GuiXmlSerializer::LAST_DEF_CONFIG_VER_TAG
    = QStringLiteral("lastDefaultConfigVersion");

void GuiXmlSerializer::writeTo(QDomNode& parent, const GuiProperties& gui)
{
    // Only the first "gui" child is removed. The new element is appended after parent's other
    // children, not at the old position.
    const QDomElement old = parent.firstChildElement(GUI_TAG);
    if (!old.isNull())
        parent.removeChild(old);
    // The sink starts at parent, so the first start() in write creates the new "gui" element right
    // under it.
    DomXmlSink sink(parent);
    write(sink, gui);
}

void GuiXmlSerializer::write(XmlSink& sink, const GuiProperties& gui)
{
    // Every start() is matched by an end(), and the last end() closes "gui". readElement looks
    // tags up by name, so this order is not needed for reading.
    sink.start(GUI_TAG);
    sink.start(GUI_POSITION_TAG);
    sink.number(GUI_POSITION_X_TAG, gui.position().x());
    sink.number(GUI_POSITION_Y_TAG, gui.position().y());
    sink.end();
    sink.flag(ALWAYS_ON_TOP_TAG, gui.alwaysOnTop());
    sink.text(GUI_LANGUAGE_TAG, gui.language());
    sink.number(GUI_DIMENSION_TAG, gui.dimension());
    sink.number(GUI_TRANSPARENCY_TAG, gui.transparency());
    sink.start(GUI_LABELS_TAG);
    sink.number(GUI_TIMEOUTAUTOHIDE_TAG, gui.hideLabelsTimeout());
    sink.number(GUI_TIMEOUTGOHOMEPAGE_TAG, gui.goHomepageTimeout());
    sink.end();
    sink.text(GUI_SKIN_TAG, gui.skin());
    sink.start(GUI_UNITS_TAG);
    sink.text(GUI_TEMPERATURE_TAG, gui.temperatureUnitMark());
    sink.end();
    sink.start(PAGE_SETTINGS_TAG);
    writePageSettings(sink, gui.carouselScales());
    sink.end();
    sink.flag(USER_CONF_DIALOG_MAXIMIZED_TAG, gui.isUserConfDialogMaximized());
    // Stored as one text, "width,height" (for example 800,600), which readElement splits on the
    // comma.
    sink.text(USER_CONF_DIALOG_SIZE_TAG, QStringLiteral("%1,%2")
                                             .arg(gui.userConfDialogSize().width())
                                             .arg(gui.userConfDialogSize().height()));
    // The last four fields are written only when set. An empty string, a null id or a version of 0
    // or less leaves no element, and a later read keeps the current value.
    if (!gui.installConfigFileName().isEmpty())
        sink.text(INSTALLCONFIGFILENAME_TAG, gui.installConfigFileName());
    if (!gui.lastConfigFolderPath().isEmpty())
        sink.text(LAST_CONFIG_FOLDER_PATH_TAG, gui.lastConfigFolderPath());
    if (!gui.lastDefConfigId().isNull())
        sink.text(LAST_DEF_CONFIG_ID_TAG, gui.lastDefConfigId().toString());
    if (gui.lastDefConfigVersion() > 0)
        sink.number(LAST_DEF_CONFIG_VER_TAG, gui.lastDefConfigVersion());
    sink.end();
}

void GuiXmlSerializer::writePageSettings(QDomNode& pageSettings,
                                         const QMap<ConfigPage::PageType, double>& scales)
{
    DomXmlSink sink(pageSettings);
    writePageSettings(sink, scales);
}

void GuiXmlSerializer::writePageSettings(XmlSink& sink,
                                         const QMap<ConfigPage::PageType, double>& scales)
{
    // QMap iterates in key order, so the pages come out sorted by page type.
    for (auto it = scales.cbegin(); it != scales.cend(); ++it) {
        sink.start(PAGE_TAG);
        // The key is stored as its integer value; readPageSettings converts it back only within 0
        // to 0x7fff.
        sink.number(PAGE_TYPE_ID_TAG, int(it.key()));
        sink.decimal(CAROUSEL_SCALE_TAG, it.value());
        sink.end();
    }
}

void GuiXmlSerializer::read(const QDomElement& parent, GuiProperties& gui)
{
    // A parent without a "gui" child gives a null element, which readElement ignores.
    readElement(parent.firstChildElement(GUI_TAG), gui);
}

void GuiXmlSerializer::readElement(const QDomElement& element, GuiProperties& gui)
{
    if (element.isNull())
        return;
    // Each call looks the tag up again; when a tag repeats, the first one wins.
    const auto child = [&element](const QString& tag) { return element.firstChildElement(tag); };
    // number is reused for every integer field. Each setter runs only when its own childInt
    // succeeded, so a value left from an earlier field is never applied.
    int number = 0;

    // A missing element leaves the current value in gui; a present but empty element sets an empty
    // string.
    if (!child(INSTALLCONFIGFILENAME_TAG).isNull())
        gui.setInstallConfigFileName(child(INSTALLCONFIGFILENAME_TAG).text());
    if (!child(LAST_CONFIG_FOLDER_PATH_TAG).isNull())
        gui.setLastConfigFolderPath(child(LAST_CONFIG_FOLDER_PATH_TAG).text());
    // Text that is not a uuid gives a null QUuid, and that null id is still set.
    if (!child(LAST_DEF_CONFIG_ID_TAG).isNull())
        gui.setLastDefConfigId(QUuid(child(LAST_DEF_CONFIG_ID_TAG).text()));
    if (DomTools::childInt(element, LAST_DEF_CONFIG_VER_TAG, &number))
        gui.setLastDefConfigVersion(number);
    const QDomElement position = child(GUI_POSITION_TAG);
    // Inside "position", a missing or non-numeric X or Y becomes 0. An absent "position" keeps the
    // old point.
    if (!position.isNull()) {
        gui.setPosition(QPoint(DomTools::childInt(position, GUI_POSITION_X_TAG, 0),
                               DomTools::childInt(position, GUI_POSITION_Y_TAG, 0)));
    }
    bool flag = false;
    if (DomTools::childBool(element, ALWAYS_ON_TOP_TAG, &flag))
        gui.setAlwaysOnTop(flag);
    if (!child(GUI_LANGUAGE_TAG).isNull())
        gui.setLanguage(child(GUI_LANGUAGE_TAG).text());
    if (DomTools::childInt(element, GUI_DIMENSION_TAG, &number))
        gui.setDimension(number);
    if (DomTools::childInt(element, GUI_TRANSPARENCY_TAG, &number))
        gui.setTransparency(number);
    // labels may be null. firstChildElement on a null element is null too, so both childInt calls
    // then just return false.
    const QDomElement labels = child(GUI_LABELS_TAG);
    if (DomTools::childInt(labels, GUI_TIMEOUTAUTOHIDE_TAG, &number))
        gui.setHideLabelsTimeout(number);
    if (DomTools::childInt(labels, GUI_TIMEOUTGOHOMEPAGE_TAG, &number))
        gui.setGoHomepageTimeout(number);
    if (!child(GUI_SKIN_TAG).isNull())
        gui.setSkin(child(GUI_SKIN_TAG).text());
    // The chain is safe when "units" is absent: the lookup then yields a null element and the unit
    // is not touched.
    const QDomElement temperature = child(GUI_UNITS_TAG).firstChildElement(GUI_TEMPERATURE_TAG);
    if (!temperature.isNull())
        gui.setTemperatureUnit(temperature.text());
    const QDomElement pageSettings = child(PAGE_SETTINGS_TAG);
    if (!pageSettings.isNull())
        readPageSettings(pageSettings, gui);
    if (DomTools::childBool(element, USER_CONF_DIALOG_MAXIMIZED_TAG, &flag))
        gui.setIsUserConfDialogMaximized(flag);
    // text() of a missing element is empty, so an absent size is skipped.
    const QString size = child(USER_CONF_DIALOG_SIZE_TAG).text();
    if (!size.isEmpty()) {
        const QStringList parts = size.split(QLatin1Char(','));
        // Exactly one comma is required; "800" or "1,2,3" leaves the size unchanged.
        if (parts.size() == 2) {
            int width = 0;
            int height = 0;
            // A half that does not parse stays 0. For example, "abc,600" sets QSize(0, 600).
            DomTools::toInt(parts.at(0), &width);
            DomTools::toInt(parts.at(1), &height);
            gui.setUserConfDialogSize(QSize(width, height));
        }
    }
}

void GuiXmlSerializer::readPageSettings(const QDomElement& pageSettings, GuiProperties& gui)
{
    for (QDomElement page = pageSettings.firstChildElement(PAGE_TAG); !page.isNull();
         page = page.nextSiblingElement(PAGE_TAG)) {
        // type and scale start fresh for each page. A page is applied only when its id is in range
        // and its scale is a finite number; otherwise it is skipped.
        int type = 0;
        double scale = 0;
        // Only values the page type can hold (its values need 15 bits) are turned into one.
        if (DomTools::childInt(page, PAGE_TYPE_ID_TAG, &type) && type >= 0 && type <= 0x7fff
            && DomTools::childDouble(page, CAROUSEL_SCALE_TAG, &scale))
            gui.setCarouselScale(ConfigPage::PageType(type), scale);
    }
}

bool GuiXmlSerializer::read(GuiProperties& gui, const QString& xmlText)
{
    QDomDocument document;
    // The parse runs first; && stops on a parse failure, so gui is untouched.
    return BoundedDomParser::parseText(xmlText, document) && readFirst(document, gui);
}

bool GuiXmlSerializer::read(GuiProperties& gui, const QByteArray& xmlData)
{
    QDomDocument document;
    return BoundedDomParser::parse(xmlData, document) && readFirst(document, gui);
}

bool GuiXmlSerializer::read(const QString& path, GuiProperties& gui)
{
    QDomDocument document;
    return DomTools::loadFile(path, document) && readFirst(document, gui);
}

bool GuiXmlSerializer::readFirst(const QDomDocument& document, GuiProperties& gui)
{
    // findFirst searches the whole document, so "gui" may be the root or nested at any depth.
    const QDomElement element = DomTools::findFirst(document, GUI_TAG);
    if (element.isNull())
        return false;
    readElement(element, gui);
    // Returns true even when no child of "gui" set anything.
    return true;
}

bool GuiXmlSerializer::write(const QString& path, const GuiProperties& gui)
{
    QDomDocument document;
    // The existing file is loaded so that everything outside "gui" is written back unchanged.
    if (!DomTools::loadFile(path, document))
        return false;
    const QDomElement element = DomTools::findFirst(document, GUI_TAG);
    if (element.isNull())
        return false;
    // writeTo removes the first "gui" child of this parent. That is this element: an earlier
    // sibling would have come first in document order.
    QDomNode parent = element.parentNode();
    writeTo(parent, gui);

    // QSaveFile writes to a temporary file, and only commit() replaces path. A failed write
    // therefore leaves the old file in place.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // Whatever the file was written in, it was decoded when read: now it is UTF-8.
    out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // Each nesting level is indented by 4 spaces.
    out.write(document.toByteArray(4));
    return out.commit();
}

} // namespace Serialization
} // namespace Devices
} // namespace Velmar
