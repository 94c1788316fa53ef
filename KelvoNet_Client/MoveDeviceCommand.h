// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "ProjectDocument.h"

#include <QUndoCommand>

namespace Velmar {
namespace Tester {

/** Moves a device to another place in the project's order; undone by moving it back. */
class MoveDeviceCommand : public QUndoCommand
{
public:
    /** Moves device @p id to the place device @p targetId holds now. */
    MoveDeviceCommand(ProjectDocument* document, int id, int targetId);

    void redo() override;
    void undo() override;

private:
    ProjectDocument* m_document;
    int m_id;
    int m_from;
    int m_to;
};

} // namespace Tester
} // namespace Velmar
