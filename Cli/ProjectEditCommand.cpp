// SPDX-License-Identifier: BSD-3-Clause
#include "ProjectEditCommand.h"

#include "SubcommandParser.h"

#include <Commissioning/DeviceFactory.h>
#include <Commissioning/GatewayDevices.h>
#include <Devices/AddressVerification/AddressVerifier.h>
#include <Devices/ConfigPage.h>
#include <Devices/ConfigUtilities.h>
#include <Devices/Configuration.h>
#include <Devices/DeviceAddress.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/WebServerDeviceProperties.h>

#include <cstdio>
#include <memory>

using Velmar::Commissioning::DeviceFactory;
using Velmar::Commissioning::GatewayDevices;
using Velmar::Devices::BaseDeviceProperties;
using Velmar::Devices::ConfigPage;
using Velmar::Devices::Configuration;
using Velmar::Devices::ConfigUtilities;
using Velmar::Devices::DeviceAddress;
using Velmar::Devices::AddressVerification::AddressVerifier;
using Velmar::Devices::Serialization::XmlSerializer;

namespace Velmar {
namespace Cli {

namespace {

// Status 2 when the project cannot be read or the request is refused; status 1 when adding,
// removing or writing fails.
const int EXIT_REFUSED = 2;
const int EXIT_FAILED = 1;

void printError(const QString& message)
{
    std::fprintf(stderr, "kelvonet project: %s\n", message.toLocal8Bit().constData());
}

// A whole decimal number, negative ones included; false for anything else.
bool toInt(const QString& text, int* value)
{
    // Parses in base 10 only, so "12abc" and "0x10" fail; *value is overwritten even on failure.
    bool ok = false;
    *value = text.toInt(&ok, 10);
    return ok;
}

// The named areas GR, GEN and AMB map to their constants; anything else must be a decimal integer.
bool parseArea(const QString& text, int* area)
{
    if (text == DeviceAddress::ADDRESS_GR_STRING)
        *area = DeviceAddress::ADDRESS_GR;
    else if (text == DeviceAddress::ADDRESS_GEN_STRING)
        *area = DeviceAddress::ADDRESS_GEN;
    else if (text == DeviceAddress::ADDRESS_AMB_STRING)
        *area = DeviceAddress::ADDRESS_AMB;
    else
        return toInt(text, area);
    return true;
}

// Prints the reason itself (a generic one if the serializer gave none) and returns null, so
// callers only need to return EXIT_REFUSED.
std::unique_ptr<Configuration> readProject(const QString& path)
{
    QString error;
    std::unique_ptr<Configuration> configuration(XmlSerializer::read(path, &error));
    if (!configuration)
        printError(QStringLiteral("%1: %2").arg(
            path, error.isEmpty() ? QStringLiteral("the project could not be read") : error));
    return configuration;
}

int saveProject(const Configuration& configuration, const QString& path)
{
    // Written beside the old file and renamed over it only once whole.
    if (!XmlSerializer::write(configuration, path)) {
        printError(
            QStringLiteral("%1 could not be written").arg(XmlSerializer::projectFilePath(path)));
        return EXIT_FAILED;
    }
    return 0;
}

} // namespace

// The device and its address are built and checked before the project file is read, so a bad
// address is refused without touching the file. After that come gateway selection, the page check,
// adding the device and saving; the new id is printed last.
int ProjectEditCommand::addDevice(const QStringList& arguments)
{
    SubcommandParser cli(
        QStringLiteral("project add-device"),
        QStringLiteral("Adds a device to a project and prints its id. The address is checked as "
                       "an editor\nchecks it: an address that would be corrected is refused "
                       "(exit status 2) with the\ncorrected address in the message. Parts not "
                       "given take the value the check gives."));
    QCommandLineParser& parser = cli.parser();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The project file."));
    const QCommandLineOption typeOption(QStringLiteral("type"),
                                        QStringLiteral("The device type code (e.g. 2003 On/Off)."),
                                        QStringLiteral("CODE"));
    const QCommandLineOption gatewayOption(
        QStringLiteral("gateway"),
        QStringLiteral("The id of the gateway the device is linked to (needed when the project "
                       "has several)."),
        QStringLiteral("ID"));
    const QCommandLineOption pageOption(
        QStringLiteral("page"),
        QStringLiteral("The id of the page the device belongs under; refused when that page does "
                       "not list the type."),
        QStringLiteral("ID"));
    const QCommandLineOption descriptionOption(QStringLiteral("description"),
                                               QStringLiteral("The device's description."),
                                               QStringLiteral("TEXT"));
    const QCommandLineOption areaOption(QStringLiteral("area"),
                                        QStringLiteral("Area (a number, or GR, GEN, AMB)."),
                                        QStringLiteral("A"));
    const QCommandLineOption pointOption(QStringLiteral("point"), QStringLiteral("Point."),
                                         QStringLiteral("P"));
    const QCommandLineOption levelOption(
        QStringLiteral("level"), QStringLiteral("Bus level: 3 private riser, 4 local bus, 0 both."),
        QStringLiteral("L"));
    const QCommandLineOption interfaceOption(
        QStringLiteral("interface"), QStringLiteral("Local bus interface."), QStringLiteral("I"));
    const QCommandLineOption pulOption(QStringLiteral("pul"), QStringLiteral("Set the pul flag."));
    const QCommandLineOption groupOption(QStringLiteral("group"),
                                         QStringLiteral("A group of the device; may be repeated."),
                                         QStringLiteral("G"));
    parser.addOptions({typeOption, gatewayOption, pageOption, descriptionOption, areaOption,
                       pointOption, levelOption, interfaceOption, pulOption, groupOption});
    int exitCode = 0;
    if (!cli.parse(arguments, &exitCode))
        return exitCode;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return cli.usageError(
            QStringLiteral("expected FILE, got %1 argument(s)").arg(positional.size()));
    // Type, description and area have no defaults; point, level and interface do.
    if (!parser.isSet(typeOption))
        return cli.usageError(QStringLiteral("--type is needed"));
    if (!parser.isSet(descriptionOption))
        return cli.usageError(QStringLiteral("--description is needed"));
    if (!parser.isSet(areaOption))
        return cli.usageError(QStringLiteral("--area is needed"));

    int type = 0;
    if (!toInt(parser.value(typeOption), &type))
        return cli.usageError(QStringLiteral("invalid type '%1'").arg(parser.value(typeOption)));
    int area = 0;
    if (!parseArea(parser.value(areaOption), &area))
        return cli.usageError(QStringLiteral("invalid area '%1'").arg(parser.value(areaOption)));
    // Defaults for point, level and interface. With only --point 5 given, the values are {5,
    // DEFAULT_LEVEL_VALUE, DEFAULT_INTERFACE_VALUE}.
    int numbers[3]
        = {-1, DeviceAddress::DEFAULT_LEVEL_VALUE, DeviceAddress::DEFAULT_INTERFACE_VALUE};
    const QCommandLineOption* options[3] = {&pointOption, &levelOption, &interfaceOption};
    for (int i = 0; i < 3; ++i) {
        // The error names the option by its first name, such as "invalid value 'x' for --level".
        if (parser.isSet(*options[i]) && !toInt(parser.value(*options[i]), &numbers[i]))
            return cli.usageError(QStringLiteral("invalid value '%1' for --%2")
                                      .arg(parser.value(*options[i]), options[i]->names().first()));
    }
    QList<int> groups;
    for (const QString& text : parser.values(groupOption)) {
        int group = 0;
        // Negative groups are refused; repeated --group values are all kept, duplicates included.
        if (!toInt(text, &group) || group < 0)
            return cli.usageError(QStringLiteral("invalid group '%1'").arg(text));
        groups << group;
    }

    // The pul part is 1 when --pul is given and 0 otherwise.
    DeviceAddress given(area, numbers[0], numbers[1], numbers[2], parser.isSet(pulOption) ? 1 : 0,
                        groups);
    std::unique_ptr<BaseDeviceProperties> device
        = DeviceFactory::create(type, given, parser.value(descriptionOption));
    // Refused unless the factory returns a device of exactly the requested type.
    if (!device || device->deviceType() != type)
        return cli.usageError(QStringLiteral("%1 is not a device type code that can be added")
                                  .arg(parser.value(typeOption)));

    const auto addressType = device->addressType();
    QList<int> areas;
    // An empty list of area ids means the verifier has nothing to check for this address type.
    AddressVerifier::areaIdValues(addressType, areas);
    if (areas.isEmpty()) {
        // Nothing checks this kind of address: parts not given stay unset.
        given = DeviceAddress(area, parser.isSet(pointOption) ? numbers[0] : -1,
                              parser.isSet(levelOption) ? numbers[1] : -1,
                              parser.isSet(interfaceOption) ? numbers[2] : -1, given.pul(), groups);
    } else {
        // The area is always compared; point, level and interface are compared only when they were
        // given. A part the user left out may be filled in by the check without counting as a
        // change.
        const DeviceAddress corrected = AddressVerifier::validate(given, addressType);
        const bool changed
            = corrected.areaId() != given.areaId()
              || (parser.isSet(pointOption) && corrected.pointId() != given.pointId())
              || (parser.isSet(levelOption) && corrected.level() != given.level())
              || (parser.isSet(interfaceOption) && corrected.interface() != given.interface());
        if (changed) {
            printError(QStringLiteral(
                           "the address %1 is not one a device of type %2 can have; it would be "
                           "corrected to %3 (area %4, point %5, level %6, interface %7)")
                           .arg(ConfigUtilities::addressString(given, device->deviceType()),
                                ConfigUtilities::getDeviceTypeString(device->deviceType()),
                                ConfigUtilities::addressString(corrected, device->deviceType()),
                                Devices::Utilities::areaIdToString(corrected.areaId()))
                           .arg(corrected.pointId())
                           .arg(corrected.level())
                           .arg(corrected.interface()));
            return EXIT_REFUSED;
        }
        // The corrected address is taken over, which fills in the parts not given.
        given = corrected;
    }
    device->setAddress(given);

    const QString path = positional.at(0);
    const std::unique_ptr<Configuration> configuration = readProject(path);
    if (!configuration)
        return EXIT_REFUSED;
    int gatewayId = -1;
    if (parser.isSet(gatewayOption) && !toInt(parser.value(gatewayOption), &gatewayId))
        return cli.usageError(
            QStringLiteral("invalid gateway id '%1'").arg(parser.value(gatewayOption)));
    QString error;
    // Any negative --gateway value is passed as -1, the same as not giving the option.
    const auto* gateway = GatewayDevices::select(*configuration, qMax(-1, gatewayId), &error);
    if (!gateway) {
        printError(error);
        return EXIT_REFUSED;
    }
    if (parser.isSet(pageOption)) {
        int pageId = 0;
        if (!toInt(parser.value(pageOption), &pageId))
            return cli.usageError(
                QStringLiteral("invalid page id '%1'").arg(parser.value(pageOption)));
        bool found = false;
        // Looks for the page with that id. One that exists must have the page type pageTypeFor()
        // gives for this device.
        for (const ConfigPage& page : configuration->pages()) {
            if (page.id() != pageId)
                continue;
            found = true;
            if (page.pageType() != ConfigPage::pageTypeFor(*device)) {
                printError(QStringLiteral("page %1 (%2) does not list devices of type %3")
                               .arg(pageId)
                               .arg(page.description())
                               .arg(type));
                return EXIT_REFUSED;
            }
        }
        if (!found) {
            printError(QStringLiteral("the project has no page %1").arg(pageId));
            return EXIT_REFUSED;
        }
    }
    // A raw pointer is kept so the id can still be printed after ownership is handed over.
    BaseDeviceProperties* added = device.get();
    // If adding fails, the unique_ptr still owns the device and frees it on return.
    if (!configuration->addDevice(gateway->id(), added)) {
        printError(
            QStringLiteral("the device could not be added to gateway %1").arg(gateway->id()));
        return EXIT_FAILED;
    }
    // Ownership passes to the configuration only after addDevice succeeded.
    device.release();
    const int saved = saveProject(*configuration, path);
    if (saved != 0)
        return saved;
    // The id is printed only after the project was saved, and it is read from the device after it
    // was added.
    std::printf("%d\n", added->id());
    std::fflush(stdout);
    return 0;
}

// Reads the project, refuses an unknown id or a gateway with status 2, removes the device and
// saves.
int ProjectEditCommand::removeDevice(const QStringList& arguments)
{
    SubcommandParser cli(QStringLiteral("project remove-device"),
                         QStringLiteral("Removes a device from a project. A gateway is not "
                                        "removed this way."));
    QCommandLineParser& parser = cli.parser();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The project file."));
    parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("The device's id."));
    int exitCode = 0;
    if (!cli.parse(arguments, &exitCode))
        return exitCode;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        return cli.usageError(
            QStringLiteral("expected FILE and ID, got %1 argument(s)").arg(positional.size()));
    int id = 0;
    if (!toInt(positional.at(1), &id))
        return cli.usageError(QStringLiteral("invalid device id '%1'").arg(positional.at(1)));
    const QString path = positional.at(0);
    const std::unique_ptr<Configuration> configuration = readProject(path);
    if (!configuration)
        return EXIT_REFUSED;
    const BaseDeviceProperties* device = configuration->getDeviceById(id);
    if (!device) {
        printError(QStringLiteral("the project has no device %1").arg(id));
        return EXIT_REFUSED;
    }
    // Gateways are recognised by their device type and refused here.
    if (device->deviceType() == BaseDeviceProperties::TypeWebServer) {
        printError(QStringLiteral("%1 is a gateway; remove-device removes devices only").arg(id));
        return EXIT_REFUSED;
    }
    // A removal that fails on a device that exists is a failure (status 1), not a refusal.
    if (!configuration->removeDevice(id)) {
        printError(QStringLiteral("device %1 could not be removed").arg(id));
        return EXIT_FAILED;
    }
    // The result of the save becomes the exit status: 0, or EXIT_FAILED when the write failed.
    return saveProject(*configuration, path);
}

} // namespace Cli
} // namespace Velmar
