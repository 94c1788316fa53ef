// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "ProjectDocument.h"

#include <QList>
#include <QUndoCommand>

namespace Velmar {
namespace Tester {

/**
 * Removes a device, or a gateway with every device linked to it; undone by putting them
 * back with their ids, settings and places in the project.
 */
class RemoveDeviceCommand : public QUndoCommand
{
public:
    RemoveDeviceCommand(ProjectDocument* document, int id);

    void redo() override;
    void undo() override;

private:
    ProjectDocument* m_document;
    int m_id;
    // The gateway first, then its devices in project order, so each goes back where it was.
    QList<ProjectDocument::Snapshot> m_removed;
};

} // namespace Tester
} // namespace Velmar
