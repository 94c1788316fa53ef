// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "RunScript.h"
#include "ScriptRunner.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>

#include <cstdio>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace Velmar {
namespace Cli {

/**
 * What "kelvonet run" prints and writes: a line per step as its result comes in,
 * the answer-time figures of repeated runs, the closing "N passed, M failed"
 * line and the JUnit XML report.
 */
class RunReport
{
public:
    /** Answer-time figures of one step over the runs in which it passed, in ms. */
    struct Figures
    {
        int passed = 0;
        double min = 0;
        double median = 0;
        double percentile95 = 0;
        double max = 0;
    };

    RunReport(const RunScript& script, int runs, FILE* out);

    void startRun(int run);
    /** Keeps @p result and prints its line. */
    void addResult(const ScriptRunner::StepResult& result);

    int passedCount() const { return m_passed; }
    int failedCount() const { return m_failed; }

    /** The figures of the step at @p stepIndex; none for a wait. */
    Figures figures(int stepIndex) const;
    /** Prints the table of figures, one line per step that waits for the gateway. */
    void printFigures() const;
    /** Prints "N passed, M failed". */
    void printSummary() const;

    /**
     * Writes the JUnit XML report: a test suite per run named after @p scriptName,
     * a test case per step. Returns false when the device reports a write error.
     */
    bool writeJUnit(QIODevice* device, const QString& scriptName, const QString& host) const;

    /** "0.41" for 412 µs: the milliseconds the lines print. */
    static QString milliseconds(double ms);

private:
    void print(const QString& line) const;

    const RunScript& m_script;
    int m_runs;
    FILE* m_out;
    QVector<ScriptRunner::StepResult> m_results;
    QVector<QDateTime> m_runStarts;
    int m_passed = 0;
    int m_failed = 0;
};

} // namespace Cli
} // namespace Velmar
