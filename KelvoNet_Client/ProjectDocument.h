// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>
#include <QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QUndoStack;
QT_END_NAMESPACE

namespace Velmar {
namespace Devices {
class BaseDeviceProperties;
class Configuration;
} // namespace Devices
namespace Tester {

/**
 * One open project: its configuration, the file it came from, the undo stack of its edits
 * and whether it differs from the file. Every edit of the window goes through the few
 * operations here, which tell the views what changed device by device; the configuration's
 * own reports say only that something changed.
 */
class ProjectDocument : public QObject
{
    Q_OBJECT

public:
    /** What it takes to put a device back where it was. */
    struct Snapshot
    {
        std::shared_ptr<const Devices::BaseDeviceProperties> properties;
        int serverId = 0;
        int position = -1;
    };

    ~ProjectDocument() override;

    /**
     * Reads @p path: a project file, or a plant file through the plant import (which then has
     * no file name until it is saved). Null with the reader's message in @p error when the
     * file cannot be read.
     */
    static ProjectDocument* open(const QString& path, QString* error, QObject* parent = nullptr);
    /** Whether @p path names a plant file that open() imports. */
    static bool isPlantFile(const QString& path);

    Devices::Configuration* configuration() const { return m_configuration.get(); }
    QUndoStack* undoStack() const { return m_undoStack; }
    /** The project file; empty for a project that was never saved. */
    QString fileName() const { return m_fileName; }
    /** The name the window's title shows. */
    QString displayName() const;
    bool isModified() const;

    /** Saves to fileName(); false with a message when it has none or the save fails. */
    bool save(QString* error);
    /** Saves to @p path (its extension made ".wdprj") and takes it as the file name. */
    bool saveAs(const QString& path, QString* error);

    /** The web server @p id belongs to (its own id for a web server), or 0. */
    int serverOf(int id) const;
    Snapshot snapshot(int id) const;
    /** Adds a copy of @p device with a new id; returns the id, or -1 when it is refused. */
    int add(int serverId, const Devices::BaseDeviceProperties& device);
    /** Puts a copy of a removed device back with its id and position. */
    bool insert(const Snapshot& snapshot);
    /** Removes device @p id; a web server goes with its devices. */
    bool remove(int id);
    /** Gives device @p id the fields of @p values (an object of the same class). */
    bool assign(int id, const Devices::BaseDeviceProperties& values);
    /**
     * Moves device @p id to @p position of the device list (the order the file keeps). False
     * for a gateway, which keeps its place.
     */
    bool move(int id, int position);

signals:
    void modifiedChanged(bool modified);
    void fileNameChanged(const QString& fileName);
    void deviceInserted(int id);
    /** Device @p id is about to go; for a web server, with every device linked to it. */
    void deviceAboutToBeRemoved(int id);
    /** Device @p id, linked to @p serverId, is gone. */
    void deviceRemoved(int id, int serverId);
    void deviceChanged(int id);

private:
    ProjectDocument(std::unique_ptr<Devices::Configuration> configuration, QObject* parent);
    void setFileName(const QString& fileName);

    std::unique_ptr<Devices::Configuration> m_configuration;
    QUndoStack* m_undoStack = nullptr;
    QString m_fileName;
    // A project that is not the file it came from (an imported plant) is modified until saved.
    bool m_unsavedOrigin = false;
};

} // namespace Tester
} // namespace Velmar
