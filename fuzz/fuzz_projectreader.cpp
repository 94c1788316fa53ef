// SPDX-License-Identifier: BSD-3-Clause
// The project reader on hostile files. The first byte chooses what the rest is: 'z' an archive
// as it lies on disk, anything else the document, stored into a well-formed archive first so
// that mutations reach the XML reader instead of failing the archive's checks.

#include <Devices/Configuration.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Utilities/PathProvider.h>
#include <Utilities/Zip/Zipper.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <cstddef>
#include <cstdint>
#include <memory>

using Velmar::Devices::Configuration;
using Velmar::Devices::Serialization::XmlSerializer;
using Velmar::Utilities::PathProvider;
using Velmar::Utilities::Zip::Zipper;

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

const QString& projectPath()
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fuzz.wdprj"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    const QString& path = projectPath();
    if (data[0] == 'z') {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(rest) == rest.size());
    } else {
        check(Zipper::zip(PathProvider::CONFIG_FILE_NAME, rest, path, Zipper::FileModeCreate, 0)
              == 0);
    }

    QString error;
    const std::unique_ptr<Configuration> configuration(XmlSerializer::read(path, &error));
    check(configuration || !error.isEmpty());
    QUuid id;
    int version = -1;
    XmlSerializer::readIdVersion(path, id, version);
    if (configuration) {
        // What was read can be written and read again.
        check(XmlSerializer::write(*configuration, path));
        const std::unique_ptr<Configuration> again(XmlSerializer::read(path, &error));
        check(again && again->devices().size() == configuration->devices().size());
    }
    return 0;
}
