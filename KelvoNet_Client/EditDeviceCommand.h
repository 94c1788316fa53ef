// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "ProjectDocument.h"

#include <QUndoCommand>

namespace Velmar {
namespace Tester {

/**
 * Gives a device new settings (any of its fields but its id); undone by giving it the old
 * ones back. Each edit is a step of its own, so that undo retraces every choice.
 */
class EditDeviceCommand : public QUndoCommand
{
public:
    /** @p after is a copy of the device with the new settings; @p field names what changed. */
    EditDeviceCommand(ProjectDocument* document, int id, const Devices::BaseDeviceProperties& after,
                      const QString& field);

    void redo() override;
    void undo() override;

private:
    ProjectDocument* m_document;
    int m_id;
    std::shared_ptr<const Devices::BaseDeviceProperties> m_before;
    std::shared_ptr<const Devices::BaseDeviceProperties> m_after;
};

} // namespace Tester
} // namespace Velmar
