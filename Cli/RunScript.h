// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace Velmar {
namespace Cli {

/**
 * A commissioning script of "kelvonet run": one step a line, with the frames to
 * send and the answers and events to expect. Comments start with "#" (on their
 * own line, or after a step and a space); blank lines are ignored.
 *
 *     send FRAME                      the gateway acknowledges FRAME
 *     refuse FRAME                    the gateway refuses FRAME
 *     expect FRAME => ANSWER          FRAME is acknowledged after an answer matching ANSWER
 *     event ANSWER [within MS]        an event frame matching ANSWER arrives
 *     wait MS                         a pause
 *
 * An ANSWER is a whole frame, or a regular expression between slashes.
 *
 * The file is read as hostile input: its size, its line length and its number of
 * steps are bounded, and every error is found before anything is sent.
 */
class RunScript
{
public:
    static constexpr qint64 MAX_FILE_SIZE = 1024 * 1024;
    static constexpr int MAX_LINE_LENGTH = 4096;
    static constexpr int MAX_STEPS = 10000;
    /** The longest time a step may name, in milliseconds (one hour). */
    static constexpr int MAX_TIME_MS = 3600000;
    /** Parsing stops after this many errors. */
    static constexpr int MAX_ERRORS = 20;

    /** What an expect or event step accepts: one frame text, or a regular expression. */
    class Matcher
    {
    public:
        Matcher() = default;
        static Matcher exact(const QString& frame);
        static Matcher pattern(const QRegularExpression& expression);

        bool matches(const QString& frame) const;
        /** As written in the script: the frame, or the expression between slashes. */
        QString text() const;

    private:
        QString m_frame;
        QRegularExpression m_expression;
        bool m_isPattern = false;
    };

    enum StepKind { StepSend, StepRefuse, StepExpect, StepEvent, StepWait };

    struct Step
    {
        StepKind kind = StepWait;
        int line = 0;
        /** The frame to send (send, refuse, expect). */
        QString frame;
        /** The answer (expect) or event (event) to look for. */
        Matcher answer;
        /** Pause (wait) or event time limit; -1 for an event without "within". */
        int timeMs = -1;

        /** The step as it prints: keyword and arguments, without comment. */
        QString text() const;
        /** Whether the step sends on the command connection. */
        bool usesCommandConnection() const;
    };

    /**
     * Reads and parses the file at @p path. Returns false with the errors, each as
     * "PATH:LINE: message" (or "PATH: message" for the file as a whole).
     */
    bool load(const QString& path, QStringList* errors);
    /** Parses @p data; @p name stands for the file in error messages. */
    bool parse(const QByteArray& data, const QString& name, QStringList* errors);

    const QList<Step>& steps() const { return m_steps; }
    bool hasEventStep() const;
    bool hasCommandStep() const;

private:
    bool parseLine(const QString& line, Step* step, QString* error) const;

    QList<Step> m_steps;
};

} // namespace Cli
} // namespace Velmar
