// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

namespace TestCommon {

/** A running "kelvonet simulate" (KELVONET) and the lines it has printed so far. */
class SimulateProcess
{
public:
    static const int WAIT = 15000;

    explicit SimulateProcess(const QStringList& options)
    {
        m_process.start(QStringLiteral(KELVONET),
                        QStringList{QStringLiteral("simulate")} + options);
    }
    ~SimulateProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(WAIT);
        }
    }

    /** Waits for a printed line matching @p pattern and returns its match. */
    QRegularExpressionMatch waitForLine(const QString& pattern)
    {
        const QRegularExpression expression(pattern);
        QRegularExpressionMatch found;
        const bool finished = QTest::qWaitFor(
            [&] {
                while (m_process.canReadLine())
                    lines << QString::fromLocal8Bit(m_process.readLine()).trimmed();
                for (const QString& line : qAsConst(lines)) {
                    found = expression.match(line);
                    if (found.hasMatch())
                        return true;
                }
                return m_process.state() == QProcess::NotRunning && !m_process.canReadLine();
            },
            WAIT);
        Q_UNUSED(finished)
        return found;
    }

    QProcess m_process;
    QStringList lines;
};

} // namespace TestCommon
