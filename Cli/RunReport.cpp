// SPDX-License-Identifier: BSD-3-Clause
#include "RunReport.h"

#include <Log/Logger.h>

#include <QFileInfo>
#include <QIODevice>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace Velmar {
namespace Cli {

namespace {

// Example: 412000 ns gives 0.412 ms, which milliseconds() prints as "0.41".
double toMilliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

// Gives the seconds that the JUnit time attributes hold, with six decimals: 412000 ns gives
// "0.000412".
QString seconds(qint64 nanoseconds)
{
    return QString::number(double(nanoseconds) / 1e9, 'f', 6);
}

} // namespace

// Only a reference to script is kept, so the script must outlive the report.
RunReport::RunReport(const RunScript& script, int runs, FILE* out)
    : m_script(script), m_runs(runs), m_out(out)
{
}

QString RunReport::milliseconds(double ms)
{
    return QString::number(ms, 'f', 2);
}

void RunReport::print(const QString& line) const
{
    // Each line is written as UTF-8 and flushed at once, so step results show while the run goes
    // on even when stdout is a pipe.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out);
    std::fflush(m_out);
}

void RunReport::startRun(int run)
{
    // Each run gets one start time. writeJUnit takes their count as the number of runs and uses
    // each one as its suite's timestamp, so startRun must come before that run's results.
    m_runStarts.append(QDateTime::currentDateTime());
    if (m_runs > 1)
        print(QStringLiteral("run %1 of %2").arg(run).arg(m_runs));
}

void RunReport::addResult(const ScriptRunner::StepResult& result)
{
    m_results.append(result);
    (result.passed ? m_passed : m_failed) += 1;
    const RunScript::Step& step = m_script.steps().at(result.stepIndex);
    // "ok  " is padded to the width of "FAIL" so that the line numbers line up, as in "ok   3:
    // wait 5 (5.01 ms)".
    QString line = QStringLiteral("%1 %2: %3 (%4 ms)")
                       .arg(QLatin1String(result.passed ? "ok  " : "FAIL"))
                       .arg(step.line)
                       .arg(Log::Logger::printable(step.text()),
                            milliseconds(toMilliseconds(result.nanoseconds)));
    // A failure adds its detail; a passed step adds the frame it matched, when the result carries
    // one.
    if (!result.passed)
        line += QLatin1String(": ") + result.detail;
    else if (!result.matched.isEmpty())
        line += QLatin1String(": ") + result.matched;
    print(line);
}

RunReport::Figures RunReport::figures(int stepIndex) const
{
    Figures figures;
    // A wait step has no answer time, so its figures stay at zero with passed 0.
    if (m_script.steps().at(stepIndex).kind == RunScript::StepWait)
        return figures;
    QVector<double> times;
    // Only runs in which the step passed count, so a step that failed every time also ends with
    // passed 0.
    for (const ScriptRunner::StepResult& result : m_results) {
        if (result.stepIndex == stepIndex && result.passed)
            times.append(toMilliseconds(result.nanoseconds));
    }
    if (times.isEmpty())
        return figures;
    std::sort(times.begin(), times.end());
    const int n = times.size();
    figures.passed = n;
    figures.min = times.first();
    figures.max = times.last();
    // An even count takes the mean of the two middle times: sorted 1, 2, 3, 10 give (2 + 3) / 2 =
    // 2.5. Three times give the middle one.
    figures.median = n % 2 ? times.at(n / 2) : (times.at(n / 2 - 1) + times.at(n / 2)) / 2;
    // Nearest rank: the smallest time that at least 95 % of the runs did not exceed.
    const int rank = int(std::ceil(0.95 * n));
    // Example: 10 times give ceil(9.5) = 10, the largest, and 3 times give ceil(2.85) = 3. qBound
    // keeps the index inside 0 to n-1.
    figures.percentile95 = times.at(qBound(1, rank, n) - 1);
    return figures;
}

void RunReport::printFigures() const
{
    print(QStringLiteral("answer times in ms over %1 runs, of the runs that passed:").arg(m_runs));
    // The header uses the same field widths as the rows below, so the columns line up.
    print(QStringLiteral("%1 %2 %3 %4 %5 %6  step")
              .arg(QLatin1String("line"), 5)
              .arg(QLatin1String("passed"), 7)
              .arg(QLatin1String("min"), 8)
              .arg(QLatin1String("median"), 8)
              .arg(QLatin1String("p95"), 8)
              .arg(QLatin1String("max"), 8));
    const QList<RunScript::Step>& steps = m_script.steps();
    for (int i = 0; i < steps.size(); ++i) {
        if (steps.at(i).kind == RunScript::StepWait)
            continue;
        const Figures f = figures(i);
        const auto cell = [&f](double value) {
            // A step that never passed shows "-" instead of zeros.
            return f.passed > 0 ? milliseconds(value) : QStringLiteral("-");
        };
        print(QStringLiteral("%1 %2 %3 %4 %5 %6  %7")
                  .arg(steps.at(i).line, 5)
                  .arg(QStringLiteral("%1/%2").arg(f.passed).arg(m_runs), 7)
                  .arg(cell(f.min), 8)
                  .arg(cell(f.median), 8)
                  .arg(cell(f.percentile95), 8)
                  .arg(cell(f.max), 8)
                  .arg(Log::Logger::printable(steps.at(i).text())));
    }
}

void RunReport::printSummary() const
{
    // The counts cover every run together.
    print(QStringLiteral("%1 passed, %2 failed").arg(m_passed).arg(m_failed));
}

bool RunReport::writeJUnit(QIODevice* device, const QString& scriptName, const QString& host) const
{
    // A file name may hold anything but "/" and NUL; XML cannot carry control characters.
    const QString suiteName = Log::Logger::printable(scriptName);
    // completeBaseName drops only the last suffix: "tests/door.check.txt" gives "door.check".
    const QString className = Log::Logger::printable(QFileInfo(scriptName).completeBaseName());
    // The total adds up step times, waits included, rather than measuring the wall clock.
    qint64 totalTime = 0;
    for (const ScriptRunner::StepResult& result : m_results)
        totalTime += result.nanoseconds;

    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("testsuites"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("kelvonet run"));
    xml.writeAttribute(QStringLiteral("tests"), QString::number(m_results.size()));
    xml.writeAttribute(QStringLiteral("failures"), QString::number(m_failed));
    // A script that could not run never reaches this report, so errors stay 0.
    xml.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("time"), seconds(totalTime));

    int index = 0;
    // Results are grouped by run: the results of run r are the consecutive entries from index
    // whose run field equals r, so they must arrive in run order. With 2 runs of 3 steps, run 1
    // takes entries 0 to 2 and run 2 takes entries 3 to 5.
    for (int run = 1; run <= m_runStarts.size(); ++run) {
        int end = index;
        int failures = 0;
        qint64 runTime = 0;
        for (; end < m_results.size() && m_results.at(end).run == run; ++end) {
            failures += m_results.at(end).passed ? 0 : 1;
            runTime += m_results.at(end).nanoseconds;
        }
        xml.writeStartElement(QStringLiteral("testsuite"));
        // "(run N)" is added only when repeating, which keeps the suite names apart.
        xml.writeAttribute(QStringLiteral("name"),
                           m_runs > 1 ? QStringLiteral("%1 (run %2)").arg(suiteName).arg(run)
                                      : suiteName);
        xml.writeAttribute(QStringLiteral("tests"), QString::number(end - index));
        xml.writeAttribute(QStringLiteral("failures"), QString::number(failures));
        xml.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("skipped"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("time"), seconds(runTime));
        xml.writeAttribute(QStringLiteral("timestamp"),
                           m_runStarts.at(run - 1).toString(Qt::ISODate));
        xml.writeStartElement(QStringLiteral("properties"));
        xml.writeEmptyElement(QStringLiteral("property"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("host"));
        xml.writeAttribute(QStringLiteral("value"), Log::Logger::printable(host));
        xml.writeEndElement();
        for (; index < end; ++index) {
            const ScriptRunner::StepResult& result = m_results.at(index);
            const RunScript::Step& step = m_script.steps().at(result.stepIndex);
            xml.writeStartElement(QStringLiteral("testcase"));
            xml.writeAttribute(QStringLiteral("classname"), className);
            xml.writeAttribute(QStringLiteral("name"), QStringLiteral("%1: %2").arg(step.line).arg(
                                                           Log::Logger::printable(step.text())));
            xml.writeAttribute(QStringLiteral("time"), seconds(result.nanoseconds));
            // The detail goes both into the message attribute and into the element text.
            if (!result.passed) {
                xml.writeStartElement(QStringLiteral("failure"));
                xml.writeAttribute(QStringLiteral("message"), result.detail);
                xml.writeCharacters(result.detail);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // hasError is how a failed write on the device reaches the caller.
    return !xml.hasError();
}

} // namespace Cli
} // namespace Velmar
