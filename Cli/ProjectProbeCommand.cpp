// SPDX-License-Identifier: BSD-3-Clause
#include "ProjectProbeCommand.h"

#include "CaptureWriter.h"
#include "ConnectionOptions.h"
#include "JsonOutput.h"
#include "SubcommandParser.h"

#include <Commissioning/GatewayDevices.h>
#include <Commissioning/ProjectProbe.h>
#include <Devices/ConfigUtilities.h>
#include <Devices/Configuration.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/WebServerDeviceProperties.h>
#include <KelvoDriver/FrameDecoder.h>
#include <KelvoDriver/OpenDriver.h>
#include <Log/Logger.h>
#include <Utilities/OutputFile.h>

#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamWriter>

#include <cstdio>
#include <memory>

#include <unistd.h>

using Velmar::Commissioning::GatewayDevices;
using Velmar::Commissioning::ProbeResult;
using Velmar::Commissioning::ProjectProbe;
using Velmar::Devices::BaseDeviceProperties;
using Velmar::Devices::Configuration;
using Velmar::Devices::ConfigUtilities;
using Velmar::Devices::DeviceNetworkAddress;
using Velmar::Devices::Serialization::XmlSerializer;
using Velmar::KelvoDriver::FrameDecoder;
using Velmar::KelvoDriver::Message;

namespace Velmar {
namespace Cli {

namespace {

// Exit statuses of a probe that ran or could not run: 1 when at least one device is silent or
// refused, 2 for any failure before or during the probe, 0 otherwise; usage errors return whatever
// cli.usageError gives.
const int EXIT_MISMATCH = 1;
const int EXIT_CANNOT_RUN = 2;
// Fewer devices are probed too fast for a progress line to help.
const int PROGRESS_MINIMUM = 50;

// Uses the local 8-bit encoding because the text goes to a terminal, and flushes at once so the
// message is not held back behind the progress line or later output.
void printError(const QString& message)
{
    std::fprintf(stderr, "kelvonet project probe: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
}

// fwrite with the byte count writes the whole UTF-8 line, so an embedded NUL does not cut it
// short. Stdout is not flushed here; run flushes it once after all lines are written.
void printLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// One field of a tab-separated line: a project's or a gateway's text cannot add a
// field or a line.
QString field(const QString& text)
{
    return Log::Logger::printable(text);
}

/** What one device's line, JSON object and test case say. */
struct Row
{
    // Points into the configuration's device list; the configuration lives until run returns, so
    // the pointer stays valid while rows are used.
    const BaseDeviceProperties* device = nullptr;
    // Points into probe.results(), which the probe keeps until run returns.
    const ProbeResult* result = nullptr;
    QString address;
    // The texts built by stateTexts, shared by the line, the JSON "state" array and the JUnit
    // system-out.
    QStringList state;
};

// Each answer frame is decoded in turn. With --decode, each frame gives one text: the frame, a
// space, then its meanings joined by "; ". Without it, meanings are merged across frames in
// first-seen order with duplicates dropped. For example, two frames that both decode to "on" give
// one "on", but two texts with --decode.
QStringList stateTexts(FrameDecoder& decoder, const ProbeResult& result, bool withFrames)
{
    QStringList texts;
    for (const QString& answer : result.answers) {
        const QStringList meanings = decoder.decode(Message(answer));
        if (withFrames)
            texts << answer + QStringLiteral(" ") + meanings.join(QStringLiteral("; "));
        else
            for (const QString& meaning : meanings) {
                if (!texts.contains(meaning))
                    texts << meaning;
            }
    }
    // Frames the probe counted but did not keep are reported as one note, e.g. 3 gives "(3 more
    // state frames not kept)".
    if (result.droppedAnswers > 0)
        texts << QStringLiteral("(%1 more state frames not kept)").arg(result.droppedAnswers);
    return texts;
}

QJsonArray jsonStrings(const QStringList& texts)
{
    QJsonArray array;
    for (const QString& text : texts)
        array.append(text);
    return array;
}

// Called after the probe, so the file is opened again here. The suite is named "probe " plus the
// project file's base name. Returns false with "cannot write PATH: reason" when opening, writing
// or committing fails.
bool writeJUnit(const QString& path, const QList<Row>& rows, const QString& projectName,
                QString* error)
{
    Utilities::OutputFile file(path);
    if (!file.open(Utilities::OutputFile::MayReplace)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    int failures = 0;
    int skipped = 0;
    for (const Row& row : rows) {
        // Each comparison adds 0 or 1, so silent and refused devices are counted as failures and
        // skipped ones are counted apart.
        failures += row.result->outcome == ProbeResult::Silent
                    || row.result->outcome == ProbeResult::Refused;
        skipped += row.result->outcome == ProbeResult::Skipped;
    }
    QXmlStreamWriter xml(file.device());
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("testsuites"));
    xml.writeStartElement(QStringLiteral("testsuite"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("probe ") + projectName);
    xml.writeAttribute(QStringLiteral("tests"), QString::number(rows.size()));
    xml.writeAttribute(QStringLiteral("failures"), QString::number(failures));
    xml.writeAttribute(QStringLiteral("skipped"), QString::number(skipped));
    for (const Row& row : rows) {
        xml.writeStartElement(QStringLiteral("testcase"));
        // The class name is the device type code, so report tools group the test cases by device
        // type.
        xml.writeAttribute(QStringLiteral("classname"), QString::number(row.device->deviceType()));
        // The texts may come from a hostile file or gateway: no control characters in XML.
        xml.writeAttribute(QStringLiteral("name"),
                           field(QStringLiteral("%1 %2 (%3)")
                                     .arg(row.device->id())
                                     .arg(row.device->description(), row.address)));
        // The outcome name becomes the failure message, e.g. "silent" or "refused".
        const QString outcome = ProbeResult::outcomeName(row.result->outcome);
        if (row.result->outcome == ProbeResult::Skipped) {
            xml.writeEmptyElement(QStringLiteral("skipped"));
        } else if (row.result->outcome != ProbeResult::Answered) {
            // The failure body holds the requests sent, joined with spaces, so the report shows
            // what went unanswered.
            xml.writeStartElement(QStringLiteral("failure"));
            xml.writeAttribute(QStringLiteral("message"), outcome);
            xml.writeCharacters(field(row.result->requests.join(QLatin1Char(' '))));
            xml.writeEndElement();
        } else {
            // Only answered devices carry their state, in the same "; "-joined form as the text
            // line.
            xml.writeTextElement(QStringLiteral("system-out"),
                                 field(row.state.join(QStringLiteral("; "))));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // Checked only once the whole document is written: a writer error or a failed commit gives the
    // file's error string.
    if (xml.hasError() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

// Parses and checks the options, checks that the JUnit path can be written, reads the project and
// picks the gateway, and takes connection defaults from that gateway. It then runs the probe in a
// local event loop until it finishes or fails, builds one Row per device and prints lines or JSON.
// The JUnit report is written last, and the exit status follows from the counts.
int ProjectProbeCommand::run(const QStringList& arguments)
{
    SubcommandParser cli(
        QStringLiteral("project probe"),
        QStringLiteral(
            "Asks every device of a project's gateway for its state and prints one line per\n"
            "device in page order, tab-separated: the result (answered, silent, refused or\n"
            "skipped), the device id, its type code, its address, its description and, for an\n"
            "answered device, its state. The last line is \"N answered, M silent, K refused,\n"
            "S skipped\". silent: acknowledged (or not answered in time) without a state frame;\n"
            "refused: *#*0##; skipped: a kind with no state to ask (scenarios, groups, ...).\n"
            "Host, port and password come from the project's gateway unless given.\n"
            "Exit status: 0 when nothing is silent or refused, 1 when something is, 2 when the\n"
            "probe cannot run (unreadable project, unknown gateway, connection or\n"
            "authentication failure)."));
    QCommandLineParser& parser = cli.parser();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The project file."));
    ConnectionOptions connection;
    connection.addTo(parser);
    const QCommandLineOption gatewayOption(
        QStringLiteral("gateway"),
        QStringLiteral("The id of the gateway whose devices are probed (needed when the project "
                       "has several)."),
        QStringLiteral("ID"));
    const QCommandLineOption timeoutOption(
        QStringLiteral("timeout-ms"),
        QStringLiteral("Longest wait for each device, in milliseconds (default 5000)."),
        QStringLiteral("N"), QString::number(ProjectProbe::DEFAULT_TIMEOUT_MS));
    const QCommandLineOption jsonOption(
        QStringLiteral("json"),
        QStringLiteral("Print one JSON array of objects (result, id, typeId, address, where, "
                       "description, request, answers, state) instead of the lines."));
    const QCommandLineOption junitOption(QStringLiteral("junit"),
                                         QStringLiteral("Write a JUnit XML report to FILE, one "
                                                        "test case per device."),
                                         QStringLiteral("FILE"));
    const QCommandLineOption decodeOption(
        QStringLiteral("decode"),
        QStringLiteral("Give each state text with the frame it was read from."));
    parser.addOptions({gatewayOption, timeoutOption, jsonOption, junitOption, decodeOption});
    int exitCode = 0;
    // When parse returns false, the exit code it set is returned as is.
    if (!cli.parse(arguments, &exitCode))
        return exitCode;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return cli.usageError(
            QStringLiteral("expected FILE, got %1 argument(s)").arg(positional.size()));
    // -1 stands for "no --gateway" and is passed to GatewayDevices::select. Base 10 means a value
    // like "0x5" is rejected, as is any negative id.
    int gatewayId = -1;
    if (parser.isSet(gatewayOption)) {
        bool ok = false;
        gatewayId = parser.value(gatewayOption).toInt(&ok, 10);
        if (!ok || gatewayId < 0)
            return cli.usageError(
                QStringLiteral("invalid gateway id '%1'").arg(parser.value(gatewayOption)));
    }
    // The option's default is the string form of DEFAULT_TIMEOUT_MS, so an unset --timeout-ms
    // still goes through parsePositive and yields 5000.
    int timeoutMs = ProjectProbe::DEFAULT_TIMEOUT_MS;
    QString error;
    if (!ConnectionOptions::parsePositive(QStringLiteral("timeout-ms"), parser.value(timeoutOption),
                                          &timeoutMs, &error))
        return cli.usageError(error);
    const QString junitPath = parser.value(junitOption);
    if (parser.isSet(junitOption)) {
        // Asked before connecting: a report that cannot be kept must not cost a probe.
        Utilities::OutputFile report(junitPath);
        // An empty path given as --junit "" fails here too, before any connection is made.
        if (junitPath.isEmpty() || !report.open(Utilities::OutputFile::MayReplace)) {
            printError(QStringLiteral("cannot write %1: %2").arg(junitPath, report.errorString()));
            return EXIT_CANNOT_RUN;
        }
    }

    const QString path = positional.at(0);
    // error is filled either by the serializer or by select. When the configuration is null,
    // select is not called and the read error is reported.
    std::unique_ptr<Configuration> configuration(XmlSerializer::read(path, &error));
    const Devices::WebServerDeviceProperties* gateway
        = configuration ? GatewayDevices::select(*configuration, gatewayId, &error) : nullptr;
    if (!gateway) {
        printError(QStringLiteral("%1: %2").arg(
            path, error.isEmpty() ? QStringLiteral("the project could not be read") : error));
        return EXIT_CANNOT_RUN;
    }
    const DeviceNetworkAddress& network = gateway->networkAddress();
    // The project's address is used only when it is fixed and differs from IP_DEFAULT_VALUE.
    // Otherwise the default host is empty and --host becomes necessary.
    const bool fixedAddress = network.ipAddressType() == DeviceNetworkAddress::FixedIP
                              && network.ip() != DeviceNetworkAddress::IP_DEFAULT_VALUE;
    // A port outside 1..65535, such as 0 or 70000, falls back to DEFAULT_PORT. The cast to quint16
    // happens only after the range check, so nothing is truncated.
    const int port = network.port();
    connection.setDefaults(fixedAddress ? network.ip() : QString(),
                           port >= 1 && port <= 65535 ? quint16(port)
                                                      : ConnectionOptions::DEFAULT_PORT,
                           network.password());
    // Read after setDefaults so that --host, --port and --password given on the command line
    // override the project's values.
    if (!connection.read(parser, &error))
        return cli.usageError(error);
    if (connection.host().isEmpty()) {
        printError(QStringLiteral("gateway %1 has no fixed address in the project; give --host")
                       .arg(gateway->id()));
        return EXIT_CANNOT_RUN;
    }
    // The results are indexed in this same order, which the row loop below relies on.
    const QList<const BaseDeviceProperties*> devices
        = GatewayDevices::inPageOrder(*configuration, gateway->id());

    // The capture file is opened before any connection, so a capture that cannot be written costs
    // no probe.
    CaptureWriter capture;
    if (!connection.openCapture(&capture, &error)) {
        printError(error);
        return EXIT_CANNOT_RUN;
    }
    QEventLoop loop;
    KelvoDriver::OpenDriver driver;
    if (connection.isCapturing())
        driver.setTrafficObserver(&capture);
    ProjectProbe probe(&driver);
    probe.setTimeout(timeoutMs);
    // The progress line is redrawn in place with a carriage return and an erase-line escape. It
    // appears only when stderr is a terminal and more than PROGRESS_MINIMUM devices are probed.
    const bool progress = isatty(fileno(stderr)) != 0 && devices.size() > PROGRESS_MINIMUM;
    QObject::connect(&probe, &ProjectProbe::deviceProbed, [progress](int, int done, int total) {
        if (!progress)
            return;
        std::fprintf(stderr, "\r\033[KProbing devices: %d of %d", done, total);
        std::fflush(stderr);
    });
    // Finishing ends the loop with 0; a probe failure or a capture write error ends it with
    // EXIT_CANNOT_RUN, which run returns unchanged.
    QObject::connect(&probe, &ProjectProbe::finished, &loop, [&loop] { loop.exit(0); });
    QObject::connect(&probe, &ProjectProbe::failed, &loop,
                     [&loop, progress](const QString& message) {
                         if (progress)
                             std::fputs("\r\033[K", stderr);
                         printError(message);
                         loop.exit(EXIT_CANNOT_RUN);
                     });
    capture.setErrorHandler([&loop](const QString& message) {
        printError(message);
        loop.exit(EXIT_CANNOT_RUN);
    });
    probe.start(devices);
    connection.openCommandConnection(&driver);
    const int code = loop.exec();
    // The progress line is erased before anything else is printed.
    if (progress)
        std::fputs("\r\033[K", stderr);
    // The connection is closed whatever the loop's result, before returning the failure code or
    // printing results.
    driver.closeActionConnection();
    if (code != 0)
        return code;

    FrameDecoder decoder;
    QList<Row> rows;
    const QVector<ProbeResult>& results = probe.results();
    // Row i pairs devices[i] with results[i]; both lists follow page order.
    for (int i = 0; i < devices.size(); ++i) {
        Row row;
        row.device = devices.at(i);
        row.result = &results.at(i);
        // The address is rendered according to the device's type code.
        row.address
            = ConfigUtilities::addressString(row.device->address(), row.device->deviceType());
        row.state = stateTexts(decoder, *row.result, parser.isSet(decodeOption));
        rows << row;
    }

    // JSON replaces both the lines and the summary line; the JUnit report is still written
    // afterwards.
    if (parser.isSet(jsonOption)) {
        QJsonArray array;
        for (const Row& row : qAsConst(rows)) {
            array.append(QJsonObject{{"result", ProbeResult::outcomeName(row.result->outcome)},
                                     {"id", row.device->id()},
                                     {"typeId", row.device->deviceType()},
                                     {"address", row.address},
                                     {"where", row.result->where},
                                     {"description", row.device->description()},
                                     {"request", jsonStrings(row.result->requests)},
                                     {"answers", jsonStrings(row.result->answers)},
                                     {"state", jsonStrings(row.state)}});
        }
        // One compact array followed by a newline, so the whole result is a single line.
        const QByteArray json = JsonOutput::compact(QJsonDocument(array)) + '\n';
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    } else {
        for (const Row& row : qAsConst(rows)) {
            // Address and description come from the project and go through field; id and type are
            // numbers. Only answered devices get a sixth field, their state.
            QStringList fields
                = {ProbeResult::outcomeName(row.result->outcome), QString::number(row.device->id()),
                   QString::number(row.device->deviceType()), field(row.address),
                   field(row.device->description())};
            if (row.result->outcome == ProbeResult::Answered)
                fields << field(row.state.join(QStringLiteral("; ")));
            printLine(fields.join(QLatin1Char('\t')));
        }
        // The summary counts come from the probe, not from the rows.
        printLine(QStringLiteral("%1 answered, %2 silent, %3 refused, %4 skipped")
                      .arg(probe.count(ProbeResult::Answered))
                      .arg(probe.count(ProbeResult::Silent))
                      .arg(probe.count(ProbeResult::Refused))
                      .arg(probe.count(ProbeResult::Skipped)));
    }
    // Flushed before a possible JUnit error goes to stderr, so the results are already printed
    // when it appears.
    std::fflush(stdout);
    // A report that cannot be written turns the status into EXIT_CANNOT_RUN, even when every
    // device answered.
    if (parser.isSet(junitOption)
        && !writeJUnit(junitPath, rows, QFileInfo(path).completeBaseName(), &error)) {
        printError(error);
        return EXIT_CANNOT_RUN;
    }
    // Skipped devices never count as a mismatch; one silent or refused device is enough for
    // EXIT_MISMATCH.
    const bool mismatch = probe.count(ProbeResult::Silent) + probe.count(ProbeResult::Refused) > 0;
    return mismatch ? EXIT_MISMATCH : 0;
}

} // namespace Cli
} // namespace Velmar
