// SPDX-License-Identifier: BSD-3-Clause
#include "MoveDeviceCommand.h"

#include <Devices/Configuration.h>

#include <QCoreApplication>

namespace Velmar {
namespace Tester {

// Both places are read now, before anything moves: m_to is where targetId stands at this point and
// m_from is where id stands, so undo returns the device to its own earlier place.
MoveDeviceCommand::MoveDeviceCommand(ProjectDocument* document, int id, int targetId)
    : m_document(document)
    , m_id(id)
    , m_from(document->configuration()->devicePosition(id))
    , m_to(document->configuration()->devicePosition(targetId))
{
    const auto* device = document->configuration()->getDeviceById(id);
    setText(QCoreApplication::translate("Velmar::Tester::ProjectWindow", "Move %1")
                .arg(device ? device->description() : QString::number(id)));
}

void MoveDeviceCommand::redo()
{
    // A negative place read by the constructor turns both redo and undo into no-ops.
    if (m_from >= 0 && m_to >= 0)
        m_document->move(m_id, m_to);
}

void MoveDeviceCommand::undo()
{
    if (m_from >= 0 && m_to >= 0)
        m_document->move(m_id, m_from);
}

} // namespace Tester
} // namespace Velmar
