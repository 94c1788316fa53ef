// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "ProjectDocument.h"

#include <QUndoCommand>

namespace Velmar {
namespace Tester {

/** Adds a device (or a gateway) to a project; undone by removing it again. */
class AddDeviceCommand : public QUndoCommand
{
public:
    /** Adds a copy of @p device, which has no id yet, linked to gateway @p serverId. */
    AddDeviceCommand(ProjectDocument* document, int serverId,
                     const Devices::BaseDeviceProperties& device);

    /** The id the device got; -1 before the first redo or when it was refused. */
    int deviceId() const { return m_id; }
    void redo() override;
    void undo() override;

private:
    ProjectDocument* m_document;
    int m_serverId;
    ProjectDocument::Snapshot m_added;
    int m_id = -1;
};

} // namespace Tester
} // namespace Velmar
