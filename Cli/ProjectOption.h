// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QCommandLineOption>
#include <QString>

#include <memory>

QT_BEGIN_NAMESPACE
class QCommandLineParser;
QT_END_NAMESPACE

namespace Velmar {
namespace Commissioning {
class DeviceDirectory;
}

namespace Cli {

/**
 * The --project FILE option of the commands that show frames: the devices of the
 * project name the frames' decoded lines ("light 21: on (Kitchen ceiling, 12)").
 */
class ProjectOption
{
public:
    ProjectOption();

    void addTo(QCommandLineParser& parser) const;
    /** Reads the project when one was given; false with "FILE: reason" when it cannot be read. */
    bool read(const QCommandLineParser& parser, QString* errorMessage);
    /** The project's device names; null without --project. */
    std::shared_ptr<const Commissioning::DeviceDirectory> directory() const { return m_directory; }

private:
    QCommandLineOption m_option;
    std::shared_ptr<const Commissioning::DeviceDirectory> m_directory;
};

} // namespace Cli
} // namespace Velmar
