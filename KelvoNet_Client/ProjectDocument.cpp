// SPDX-License-Identifier: BSD-3-Clause
#include "ProjectDocument.h"

#include "DeviceCopy.h"

#include <Devices/Configuration.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/Vro/VroSerializer.h>
#include <Devices/WebServerDeviceProperties.h>

#include <QDir>
#include <QFileInfo>
#include <QUndoStack>

namespace Velmar {
namespace Tester {

using Devices::BaseDeviceProperties;
using Devices::Configuration;
using Devices::WebServerDeviceProperties;
using Devices::Serialization::XmlSerializer;
using Devices::Vro::VroSerializer;

// isPlantFile compares this without regard to case, so "site.VRO" counts as a plant file too.
static const QString PLANT_SUFFIX = QStringLiteral("vro");

ProjectDocument::ProjectDocument(std::unique_ptr<Configuration> configuration, QObject* parent)
    : QObject(parent), m_configuration(std::move(configuration)), m_undoStack(new QUndoStack(this))
{
    // The stack's clean state is only half of isModified, so the value sent is the whole answer
    // from isModified, not the flag the stack's signal carries.
    connect(m_undoStack, &QUndoStack::cleanChanged, this,
            [this] { emit modifiedChanged(isModified()); });
}

ProjectDocument::~ProjectDocument()
{
    // The stack's commands and its last signals may still reach the configuration.
    m_undoStack->disconnect(this);
    // Deleting the stack here, in the body, frees its commands before m_configuration is destroyed
    // with the members; left to QObject's child cleanup, the stack would go after it.
    delete m_undoStack;
}

bool ProjectDocument::isPlantFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(PLANT_SUFFIX, Qt::CaseInsensitive) == 0;
}

ProjectDocument* ProjectDocument::open(const QString& path, QString* error, QObject* parent)
{
    QString message;
    std::unique_ptr<Configuration> configuration;
    const bool plant = isPlantFile(path);
    // A link is followed once, here: the project is saved to the file it names, never
    // through the link.
    QString checkedPath = path;
    if (plant) {
        configuration.reset(VroSerializer::read(path, &message));
    } else {
        // A readable file of another kind and a missing file get different messages.
        if (!Configuration::isFilePathValid(checkedPath))
            message = QFileInfo(path).isFile()
                          ? tr("%1 is not a project file (%2).")
                                .arg(QDir::toNativeSeparators(path), QStringLiteral("*.wdprj"))
                          : tr("%1 does not exist.").arg(QDir::toNativeSeparators(path));
        else
            configuration.reset(XmlSerializer::read(checkedPath, &message));
    }
    // A reader that fails without a message still yields a text that names the file.
    if (!configuration) {
        if (error)
            *error = message.isEmpty()
                         ? tr("%1 could not be read.").arg(QDir::toNativeSeparators(path))
                         : message;
        return nullptr;
    }
    // The file keeps a device only under the page of its kind: a project (or an imported
    // plant, which has none) that lacks a page would lose the devices added to it on saving.
    configuration->initializePages();
    // Called after initializePages, so the pages it adds are covered by the clearing too.
    configuration->clearChanges();
    auto* document = new ProjectDocument(std::move(configuration), parent);
    // An imported plant gets no file name, so displayName shows "untitled.wdprj" and save() sends
    // the user to Save As, while m_unsavedOrigin keeps it modified.
    if (plant)
        document->m_unsavedOrigin = true;
    else
        document->m_fileName = QFileInfo(checkedPath).absoluteFilePath();
    return document;
}

QString ProjectDocument::displayName() const
{
    return m_fileName.isEmpty() ? tr("untitled.wdprj") : QFileInfo(m_fileName).fileName();
}

bool ProjectDocument::isModified() const
{
    return m_unsavedOrigin || !m_undoStack->isClean();
}

bool ProjectDocument::save(QString* error)
{
    if (m_fileName.isEmpty()) {
        if (error)
            *error = tr("The project has no file yet: use Save As.");
        return false;
    }
    return saveAs(m_fileName, error);
}

bool ProjectDocument::saveAs(const QString& path, QString* error)
{
    // The written path can differ from @p path; everything below, the stored file name included,
    // uses target.
    const QString target = XmlSerializer::projectFilePath(path);
    if (!XmlSerializer::write(*m_configuration, target)) {
        if (error)
            *error = tr("%1 could not be written; the file on disk is as it was.")
                         .arg(QDir::toNativeSeparators(target));
        // Nothing has changed yet: file name, clean state and the modified flag stay as they were.
        return false;
    }
    m_configuration->clearChanges();
    // Taken before the flag and the stack are reset. QUndoStack::setClean emits cleanChanged only
    // when the stack was not clean already, so an imported plant saved with a clean stack needs
    // the explicit modifiedChanged(false) below.
    const bool wasModified = isModified();
    m_unsavedOrigin = false;
    setFileName(QFileInfo(target).absoluteFilePath());
    m_undoStack->setClean();
    if (wasModified && !isModified())
        emit modifiedChanged(false);
    return true;
}

void ProjectDocument::setFileName(const QString& fileName)
{
    // Saving again under the same name emits nothing.
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    emit fileNameChanged(fileName);
}

int ProjectDocument::serverOf(int id) const
{
    return m_configuration->getServerForDevice(id);
}

ProjectDocument::Snapshot ProjectDocument::snapshot(int id) const
{
    // A default Snapshot, with null properties, means there is no such device; insert() refuses
    // it.
    Snapshot result;
    const BaseDeviceProperties* device = m_configuration->getDeviceById(id);
    if (!device)
        return result;
    // A copy of its own, so the snapshot outlives the device's removal.
    result.properties = DeviceCopy::of(*device);
    result.serverId = serverOf(id);
    result.position = m_configuration->devicePosition(id);
    return result;
}

int ProjectDocument::add(int serverId, const BaseDeviceProperties& device)
{
    std::unique_ptr<BaseDeviceProperties> copy = DeviceCopy::of(device);
    int id = -1;
    if (copy->deviceType() == BaseDeviceProperties::TypeWebServer) {
        // addDevice takes the gateway by reference and copy is freed on return, so the new id is
        // read from the configuration's list at the former size: with 5 entries before, from entry
        // 5.
        const int before = m_configuration->devices().size();
        if (!m_configuration->addDevice(static_cast<const WebServerDeviceProperties&>(*copy)))
            return -1;
        id = m_configuration->devices().at(before)->id();
    } else {
        BaseDeviceProperties* added = copy.get();
        if (!m_configuration->addDevice(serverId, added))
            return -1;
        // Ownership passes to the configuration only once addDevice accepts the device; on refusal
        // copy frees it.
        copy.release();
        id = added->id();
    }
    emit deviceInserted(id);
    return id;
}

bool ProjectDocument::insert(const Snapshot& snapshot)
{
    if (!snapshot.properties)
        return false;
    std::unique_ptr<BaseDeviceProperties> copy = DeviceCopy::of(*snapshot.properties);
    BaseDeviceProperties* inserted = copy.get();
    if (!m_configuration->insertDevice(snapshot.serverId, inserted, snapshot.position))
        return false;
    // As in add(): released only after insertDevice succeeds.
    copy.release();
    emit deviceInserted(inserted->id());
    return true;
}

bool ProjectDocument::remove(int id)
{
    if (!m_configuration->containsDevice(id))
        return false;
    // Read first, since after removeDevice the device and its link are gone; views take their rows
    // out on deviceAboutToBeRemoved while the device can still be looked up.
    const int serverId = serverOf(id);
    emit deviceAboutToBeRemoved(id);
    const bool removed = m_configuration->removeDevice(id);
    emit deviceRemoved(id, serverId);
    return removed;
}

bool ProjectDocument::assign(int id, const BaseDeviceProperties& values)
{
    BaseDeviceProperties* device = m_configuration->getDeviceById(id);
    if (!device || !DeviceCopy::assign(*device, values))
        return false;
    emit deviceChanged(id);
    return true;
}

bool ProjectDocument::move(int id, int position)
{
    // Taking a gateway out takes its devices with it: gateways keep their places.
    if (serverOf(id) == id)
        return false;
    Snapshot moved = snapshot(id);
    // Moving a device to the position it already has succeeds without any signal; a missing device
    // gives false.
    if (!moved.properties || moved.position == position)
        return moved.properties != nullptr;
    if (!remove(id))
        return false;
    // insert() puts the device at this index of the list as it is after the removal, with the id
    // the snapshot copied.
    moved.position = position;
    return insert(moved);
}

} // namespace Tester
} // namespace Velmar
