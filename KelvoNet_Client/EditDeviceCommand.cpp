// SPDX-License-Identifier: BSD-3-Clause
#include "EditDeviceCommand.h"

#include "DeviceCopy.h"

#include <Devices/Configuration.h>

#include <QCoreApplication>

namespace Velmar {
namespace Tester {

EditDeviceCommand::EditDeviceCommand(ProjectDocument* document, int id,
                                     const Devices::BaseDeviceProperties& after,
                                     const QString& field)
    : m_document(document), m_id(id), m_after(DeviceCopy::of(after))
{
    // The old settings are read from the configuration when the command is built, before the edit
    // is applied. Without a device of that id, m_before stays empty and redo and undo do nothing.
    if (const auto* device = document->configuration()->getDeviceById(id))
        m_before = DeviceCopy::of(*device);
    // %1 is the field, %2 the description in the new settings.
    setText(QCoreApplication::translate("Velmar::Tester::ProjectWindow", "Edit %1 of %2")
                .arg(field, after.description()));
}

void EditDeviceCommand::redo()
{
    if (m_before)
        m_document->assign(m_id, *m_after);
}

void EditDeviceCommand::undo()
{
    if (m_before)
        m_document->assign(m_id, *m_before);
}

} // namespace Tester
} // namespace Velmar
