// SPDX-License-Identifier: BSD-3-Clause
#include "AddDeviceCommand.h"

#include "DeviceCopy.h"

#include <Devices/ConfigUtilities.h>

namespace Velmar {
namespace Tester {

AddDeviceCommand::AddDeviceCommand(ProjectDocument* document, int serverId,
                                   const Devices::BaseDeviceProperties& device)
    : m_document(document), m_serverId(serverId)
{
    m_added.properties = DeviceCopy::of(device);
    setText(QCoreApplication::translate("Velmar::Tester::ProjectWindow", "Add %1")
                .arg(Devices::ConfigUtilities::getDeviceTypeString(device.deviceType())));
}

void AddDeviceCommand::redo()
{
    // The first time the device gets its id; every later time it comes back with that id.
    if (m_id < 0) {
        m_id = m_document->add(m_serverId, *m_added.properties);
        if (m_id >= 0)
            m_added = m_document->snapshot(m_id);
        else
            setObsolete(true);
        return;
    }
    m_document->insert(m_added);
}

void AddDeviceCommand::undo()
{
    if (m_id >= 0)
        m_document->remove(m_id);
}

} // namespace Tester
} // namespace Velmar
