// SPDX-License-Identifier: BSD-3-Clause
#include "UserConfigurationXmlSerializer.h"

#include "DomTools.h"
#include "GuiXmlSerializer.h"
#include "UserDeviceSettingsXmlSerializer.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace Velmar {
namespace Devices {
namespace Serialization {

// Root element of the per-user file; read() looks for the customization element only directly
// under it.
const QString UserConfigurationXmlSerializer::USER_CONFIGURATOR_TAG
    = QStringLiteral("userconfigurator");
const QString UserConfigurationXmlSerializer::USER_CUSTOMIZATION_TAG
    = QStringLiteral("usercustomization");

namespace {

// Returns the first child element named tag, or appends a new one, so that repeated writes reuse
// one element instead of adding a second "usercustomization" each time.
QDomElement childOrNew(QDomNode& parent, const QString& tag)
{
    QDomElement element = parent.firstChildElement(tag);
    return element.isNull() ? DomTools::appendElement(parent, tag) : element;
}

} // namespace

void UserConfigurationXmlSerializer::read(const QDomDocument& document, const QUuid& projectId,
                                          UserConfigurationProperties& out, bool settingsOnly)
{
    // If the root or the customization element is missing, this is a null element and the readers
    // below find no children under it.
    const QDomElement customization = document.firstChildElement(USER_CONFIGURATOR_TAG)
                                          .firstChildElement(USER_CUSTOMIZATION_TAG);
    // Cleared first so that read replaces rather than merges: when no project matches, out ends
    // with no device customisations instead of those of a project read earlier.
    out.userSettings().clear();
    UserDeviceSettingsXmlSerializer::read(customization, projectId, out.userSettings());
    // With settingsOnly, out.gui() is left exactly as the caller had it.
    if (!settingsOnly)
        GuiXmlSerializer::read(customization, out.gui());
}

bool UserConfigurationXmlSerializer::read(const QString& path, const QUuid& projectId,
                                          UserConfigurationProperties& out, bool settingsOnly)
{
    QDomDocument document;
    // A missing or unparsable file leaves out untouched and reports false.
    if (!DomTools::loadFile(path, document))
        return false;
    read(document, projectId, out, settingsOnly);
    return true;
}

QDomDocument
UserConfigurationXmlSerializer::writeToDoc(const QString& path, const QString& projectId,
                                           const UserConfigurationProperties& properties)
{
    QDomDocument document;
    // An unreadable or missing file starts an empty document; a readable one is edited in place,
    // which is how the other projects' elements survive the write.
    if (!DomTools::loadFile(path, document))
        document = QDomDocument();
    QDomElement configurator = document.firstChildElement(USER_CONFIGURATOR_TAG);
    if (configurator.isNull()) {
        // Created on the document itself: a null document only comes to life that way.
        configurator = document.createElement(USER_CONFIGURATOR_TAG);
        document.appendChild(configurator);
    }
    QDomElement customization = childOrNew(configurator, USER_CUSTOMIZATION_TAG);
    // The id string is parsed into a QUuid; text that does not parse gives a null id, and writeTo
    // then leaves every project alone, so only the GUI settings below are written.
    UserDeviceSettingsXmlSerializer::writeTo(customization, QUuid(projectId),
                                             properties.userSettings());
    // GUI settings are written on every call, whatever the project id.
    GuiXmlSerializer::writeTo(customization, properties.gui());
    return document;
}

bool UserConfigurationXmlSerializer::write(const QString& path, const QString& projectId,
                                           const UserConfigurationProperties& properties)
{
    const QDomDocument document = writeToDoc(path, projectId, properties);
    // Creates the target's folder first; if that fails the old file is not touched.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // before that leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QDomNode first = document.firstChild();
    // The declaration is added only when the document does not already start with one, as a loaded
    // file that had it keeps it in toByteArray() and would otherwise get two.
    if (!first.isProcessingInstruction() || first.nodeName() != QLatin1String("xml"))
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    file.write(document.toByteArray(4));
    // commit() also fails when any of the writes above failed, so the return value covers the
    // whole file.
    return file.commit();
}

} // namespace Serialization
} // namespace Devices
} // namespace Velmar
