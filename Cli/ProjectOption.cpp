// SPDX-License-Identifier: BSD-3-Clause
#include "ProjectOption.h"

#include <Commissioning/DeviceDirectory.h>
#include <Devices/Configuration.h>
#include <Devices/Serialization/XmlSerializer.h>

#include <QCommandLineParser>

namespace Velmar {
namespace Cli {

ProjectOption::ProjectOption()
    : m_option(QStringLiteral("project"),
               QStringLiteral("Name the devices of the project FILE in the decoded lines "
                              "(implies --decode)."),
               QStringLiteral("FILE"))
{
}

void ProjectOption::addTo(QCommandLineParser& parser) const
{
    parser.addOption(m_option);
}

bool ProjectOption::read(const QCommandLineParser& parser, QString* errorMessage)
{
    // Without --project the call succeeds and m_directory stays null, so directory() keeps
    // reporting that no names are known.
    if (!parser.isSet(m_option))
        return true;
    const QString path = parser.value(m_option);
    QString error;
    const std::unique_ptr<Devices::Configuration> configuration(
        Devices::Serialization::XmlSerializer::read(path, &error));
    // A null configuration is the only failure; when the serializer leaves its error empty, a
    // generic reason is used so the message still reads "FILE: reason".
    if (!configuration) {
        *errorMessage = QStringLiteral("%1: %2").arg(
            path, error.isEmpty() ? QStringLiteral("the project could not be read") : error);
        return false;
    }
    // The configuration is released when read returns; only the directory built from it is kept.
    m_directory = std::make_shared<const Commissioning::DeviceDirectory>(*configuration);
    return true;
}

} // namespace Cli
} // namespace Velmar
