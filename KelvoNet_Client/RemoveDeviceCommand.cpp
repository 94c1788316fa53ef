// SPDX-License-Identifier: BSD-3-Clause
#include "RemoveDeviceCommand.h"

#include <Devices/Configuration.h>

#include <QCoreApplication>

#include <algorithm>

namespace Velmar {
namespace Tester {

using Devices::BaseDeviceProperties;

RemoveDeviceCommand::RemoveDeviceCommand(ProjectDocument* document, int id)
    : m_document(document), m_id(id)
{
    const BaseDeviceProperties* device = document->configuration()->getDeviceById(id);
    setText(QCoreApplication::translate("Velmar::Tester::ProjectWindow", "Remove %1")
                .arg(device ? device->description() : QString::number(id)));
}

void RemoveDeviceCommand::redo()
{
    m_removed.clear();
    const Devices::Configuration* configuration = m_document->configuration();
    const BaseDeviceProperties* device = configuration->getDeviceById(m_id);
    if (!device)
        return;
    m_removed << m_document->snapshot(m_id);
    if (device->deviceType() == BaseDeviceProperties::TypeWebServer) {
        QList<BaseDeviceProperties*> linked;
        configuration->getServerDevices(linked, m_id);
        for (const BaseDeviceProperties* member : qAsConst(linked))
            m_removed << m_document->snapshot(member->id());
        // Positions rise, so that inserting in this order rebuilds the old list.
        std::sort(m_removed.begin() + 1, m_removed.end(),
                  [](const ProjectDocument::Snapshot& a, const ProjectDocument::Snapshot& b) {
                      return a.position < b.position;
                  });
    }
    m_document->remove(m_id);
}

void RemoveDeviceCommand::undo()
{
    if (m_removed.isEmpty())
        return;
    // The gateway goes back first (its devices need it), at a position counted without them.
    ProjectDocument::Snapshot gateway = m_removed.first();
    int before = 0;
    for (int i = 1; i < m_removed.size(); ++i) {
        if (m_removed.at(i).position < gateway.position)
            ++before;
    }
    gateway.position -= before;
    m_document->insert(gateway);
    // In rising positions: whatever stood before a device is back when it goes in.
    for (int i = 1; i < m_removed.size(); ++i)
        m_document->insert(m_removed.at(i));
}

} // namespace Tester
} // namespace Velmar
