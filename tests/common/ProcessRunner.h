// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace TestCommon {

/** What a finished program printed; Text is QByteArray, or QString read as UTF-8. */
template<typename Text>
struct ProcessResult
{
    bool finished = false;
    int exitCode = -1;
    Text out;
    Text err;
};

inline void assignOutput(QByteArray* text, const QByteArray& bytes)
{
    *text = bytes;
}

inline void assignOutput(QString* text, const QByteArray& bytes)
{
    *text = QString::fromUtf8(bytes);
}

/**
 * Runs @p program to its end. The wait keeps the event loop turning, so that a
 * server in the test process can answer it. exitCode is -1 unless it exited
 * normally within @p timeoutMs.
 */
template<typename Text = QByteArray>
ProcessResult<Text> runProcess(const QString& program, const QStringList& arguments,
                               int timeoutMs = 60000)
{
    ProcessResult<Text> result;
    QProcess process;
    process.start(program, arguments);
    result.finished = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; },
                                      timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    assignOutput(&result.out, process.readAllStandardOutput());
    assignOutput(&result.err, process.readAllStandardError());
    return result;
}

} // namespace TestCommon
