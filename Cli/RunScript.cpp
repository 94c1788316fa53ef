// SPDX-License-Identifier: BSD-3-Clause
#include "RunScript.h"

#include <Log/Logger.h>

#include <QFile>
#include <QTextCodec>

#include <algorithm>

namespace Velmar {
namespace Cli {

namespace {

// Separates the frame from the answer in an expect step, with or without spaces around it.
const QLatin1String ARROW("=>");

// Only space and tab separate words.
bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Matches C0 controls except tab, DEL and the C1 range 0x80 to 0x9f; parse rejects any line that
// holds one.
bool isControl(QChar c)
{
    const ushort u = c.unicode();
    return (u < 0x20 && u != '\t') || (u >= 0x7f && u < 0xa0);
}

/** Walks one line word by word; a "#" where a word would start begins a comment. */
class LineReader
{
public:
    // The reader keeps a reference, so the line must outlive it.
    explicit LineReader(const QString& line) : m_line(line) {}

    /** True when nothing but spaces and a comment is left. */
    bool atEnd()
    {
        skipSpaces();
        // "#" starts a comment only where a word would start: in "wait 10 # pause" it does, but in
        // "wait 10#x" the word is "10#x".
        return m_pos >= m_line.size() || m_line.at(m_pos) == QLatin1Char('#');
    }

    QChar peek()
    {
        skipSpaces();
        // Returns a null QChar at the end of the line.
        return m_pos < m_line.size() ? m_line.at(m_pos) : QChar();
    }

    /** The next run of non-space characters, or an empty string at the end. */
    QString word()
    {
        // Because this goes through atEnd, a comment is never returned as a word.
        if (atEnd())
            return {};
        const int start = m_pos;
        while (m_pos < m_line.size() && !isSpace(m_line.at(m_pos)))
            ++m_pos;
        return m_line.mid(start, m_pos - start);
    }

    /** Puts back the end of a word that was read too far. */
    void unread(int count) { m_pos -= count; }

    /**
     * Reads "/pattern/" (a backslash escapes the next character, so "\/" does not
     * end it). Returns false with a message when the closing slash is missing.
     */
    bool slashed(QString* pattern, QString* error)
    {
        // The first character is taken as the opening slash without a check; readMatcher calls
        // this only after peek saw '/'.
        skipSpaces();
        const int start = m_pos;
        for (int i = start + 1; i < m_line.size(); ++i) {
            const QChar c = m_line.at(i);
            if (c == QLatin1Char('\\')) {
                // Skips the escaped character. A backslash as the last character runs the loop out
                // into the missing-slash error.
                ++i;
            } else if (c == QLatin1Char('/')) {
                m_pos = i + 1;
                // The closing slash must end the word: "/x/y" is refused, and the message names
                // "y".
                if (m_pos < m_line.size() && !isSpace(m_line.at(m_pos))) {
                    *error = QStringLiteral("unexpected '%1' after the regular expression")
                                 .arg(m_line.mid(m_pos).section(QLatin1Char(' '), 0, 0));
                    return false;
                }
                *pattern = m_line.mid(start + 1, i - start - 1);
                return true;
            }
        }
        *error
            = QStringLiteral("regular expression '%1' without closing '/'").arg(m_line.mid(start));
        return false;
    }

private:
    void skipSpaces()
    {
        while (m_pos < m_line.size() && isSpace(m_line.at(m_pos)))
            ++m_pos;
    }

    const QString& m_line;
    int m_pos = 0;
};

bool checkFrame(const QString& frame, QString* error)
{
    // Printable ASCII here excludes the space, as well as controls and anything above 0x7e.
    const auto notPrintable = [](QChar c) { return c.unicode() < 0x21 || c.unicode() > 0x7e; };
    // The tests run in this order, so "*##" passes the first three and is reported as empty, while
    // "##" fails on its first character. The chosen message gets the frame through arg at the end.
    if (std::any_of(frame.cbegin(), frame.cend(), notPrintable))
        *error = QStringLiteral("frame '%1' holds a character other than printable ASCII");
    else if (!frame.startsWith(QLatin1Char('*')))
        *error = QStringLiteral("frame '%1' does not start with \"*\"");
    else if (!frame.endsWith(QLatin1String("##")))
        *error = QStringLiteral("frame '%1' does not end with \"##\"");
    else if (frame.size() < 4)
        *error = QStringLiteral("frame '%1' is empty");
    else
        return true;
    *error = error->arg(frame);
    return false;
}

bool readFrame(LineReader& reader, const QString& after, QString* frame, QString* error)
{
    *frame = reader.word();
    // An empty word means the line ended, or a comment began, where the frame should be.
    if (frame->isEmpty()) {
        *error = QStringLiteral("missing frame after '%1'").arg(after);
        return false;
    }
    return checkFrame(*frame, error);
}

bool readMatcher(LineReader& reader, const QString& after, RunScript::Matcher* matcher,
                 QString* error)
{
    if (reader.atEnd()) {
        *error = QStringLiteral("missing answer after '%1'").arg(after);
        return false;
    }
    // A leading slash selects a regular expression; anything else must be a frame, checked like a
    // sent one.
    if (reader.peek() != QLatin1Char('/')) {
        QString frame;
        if (!readFrame(reader, after, &frame, error))
            return false;
        *matcher = RunScript::Matcher::exact(frame);
        return true;
    }
    QString pattern;
    if (!reader.slashed(&pattern, error))
        return false;
    // "//" is refused: an empty pattern would match every frame.
    if (pattern.isEmpty()) {
        *error = QStringLiteral("empty regular expression");
        return false;
    }
    QRegularExpression expression(pattern);
    if (!expression.isValid()) {
        *error = QStringLiteral("invalid regular expression '/%1/': %2 at offset %3")
                     .arg(pattern, expression.errorString())
                     .arg(expression.patternErrorOffset());
        return false;
    }
    // optimize compiles the pattern now, since it may be matched many times during a run.
    expression.optimize();
    *matcher = RunScript::Matcher::pattern(expression);
    return true;
}

bool readTime(LineReader& reader, const QString& after, int* value, QString* error)
{
    const QString text = reader.word();
    if (text.isEmpty()) {
        *error = QStringLiteral("missing time after '%1'").arg(after);
        return false;
    }
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    // The minus sign is split off first so that "-5" gets its own message instead of the generic
    // one. "+5", "1e3" and "10ms" are all invalid.
    const QStringRef digits = text.startsWith(QLatin1Char('-')) ? text.midRef(1) : text.midRef(0);
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), isDigit)) {
        *error = QStringLiteral("invalid time '%1' (milliseconds expected)").arg(text);
        return false;
    }
    if (text.startsWith(QLatin1Char('-'))) {
        *error = QStringLiteral("negative time '%1'").arg(text);
        return false;
    }
    bool ok = false;
    // A number of more than 12 digits never reaches toLongLong, so ok stays false and the time is
    // reported as too long. Twelve digits always fit in a qlonglong.
    const qlonglong number = digits.size() <= 12 ? digits.toLongLong(&ok, 10) : 0;
    if (!ok || number > RunScript::MAX_TIME_MS) {
        *error = QStringLiteral("time '%1' is longer than %2 ms")
                     .arg(text)
                     .arg(RunScript::MAX_TIME_MS);
        return false;
    }
    *value = int(number);
    return true;
}

} // namespace

RunScript::Matcher RunScript::Matcher::exact(const QString& frame)
{
    Matcher matcher;
    matcher.m_frame = frame;
    return matcher;
}

RunScript::Matcher RunScript::Matcher::pattern(const QRegularExpression& expression)
{
    Matcher matcher;
    matcher.m_expression = expression;
    matcher.m_isPattern = true;
    return matcher;
}

bool RunScript::Matcher::matches(const QString& frame) const
{
    // An exact matcher compares the whole frame. A pattern searches anywhere in it, so only ^ and
    // $ tie it to the frame's ends.
    return m_isPattern ? m_expression.match(frame).hasMatch() : frame == m_frame;
}

QString RunScript::Matcher::text() const
{
    // Gives the answer back as written, slashes included, for the report lines.
    return m_isPattern ? QLatin1Char('/') + m_expression.pattern() + QLatin1Char('/') : m_frame;
}

QString RunScript::Step::text() const
{
    switch (kind) {
    case StepSend:
        return QLatin1String("send ") + frame;
    case StepRefuse:
        return QLatin1String("refuse ") + frame;
    case StepExpect:
        return QStringLiteral("expect %1 => %2").arg(frame, answer.text());
    case StepEvent:
        // A negative timeMs is shown without "within".
        return timeMs < 0 ? QLatin1String("event ") + answer.text()
                          : QStringLiteral("event %1 within %2").arg(answer.text()).arg(timeMs);
    case StepWait:
        break;
    }
    // A wait falls out of the switch to here.
    return QStringLiteral("wait %1").arg(timeMs);
}

bool RunScript::Step::usesCommandConnection() const
{
    // Events and waits never use the command connection.
    return kind == StepSend || kind == StepRefuse || kind == StepExpect;
}

bool RunScript::hasEventStep() const
{
    return std::any_of(m_steps.cbegin(), m_steps.cend(),
                       [](const Step& step) { return step.kind == StepEvent; });
}

bool RunScript::hasCommandStep() const
{
    return std::any_of(m_steps.cbegin(), m_steps.cend(),
                       [](const Step& step) { return step.usesCommandConnection(); });
}

bool RunScript::load(const QString& path, QStringList* errors)
{
    // The steps are cleared first, so a failed load leaves no steps.
    m_steps.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *errors = QStringList{QStringLiteral("%1: %2").arg(path, file.errorString())};
        return false;
    }
    // Not size(): a pipe or a device reports none.
    const QByteArray data = file.read(MAX_FILE_SIZE + 1);
    // Reading one byte beyond the limit lets the next check tell a file of exactly MAX_FILE_SIZE
    // bytes from a larger one.
    if (file.error() != QFileDevice::NoError) {
        *errors = QStringList{QStringLiteral("%1: %2").arg(path, file.errorString())};
        return false;
    }
    if (data.size() > MAX_FILE_SIZE) {
        *errors = QStringList{
            QStringLiteral("%1: the script is larger than %2 bytes").arg(path).arg(MAX_FILE_SIZE)};
        return false;
    }
    return parse(data, path, errors);
}

bool RunScript::parse(const QByteArray& data, const QString& name, QStringList* errors)
{
    // The script is all or nothing: errors are collected line by line up to MAX_ERRORS, and any
    // error clears the steps at the end.
    m_steps.clear();
    errors->clear();
    QTextCodec* const utf8 = QTextCodec::codecForName("UTF-8");
    // A UTF-8 byte-order mark at the start is skipped.
    int start = data.startsWith("\xef\xbb\xbf") ? 3 : 0;
    int lineNumber = 0;
    while (start < data.size() && errors->size() < MAX_ERRORS) {
        // Lines end with LF or CRLF, and the last one may have neither: "wait 5\r\n" gives a line
        // of 6 bytes.
        int end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        ++lineNumber;
        int length = end - start;
        if (length > 0 && data.at(end - 1) == '\r')
            --length;
        const int lineStart = start;
        // start moves on before any check, so every continue below goes to the next line.
        start = end + 1;

        const auto fail = [&](const QString& message) {
            errors->append(QStringLiteral("%1:%2: %3").arg(name).arg(lineNumber).arg(message));
        };
        // The length is counted in bytes, before decoding.
        if (length > MAX_LINE_LENGTH) {
            fail(QStringLiteral("line longer than %1 bytes").arg(MAX_LINE_LENGTH));
            continue;
        }
        // Each line gets a fresh state; remainingChars catches a multibyte sequence cut off by the
        // line end.
        QTextCodec::ConverterState state;
        const QString line = utf8->toUnicode(data.constData() + lineStart, length, &state);
        if (state.invalidChars > 0 || state.remainingChars > 0) {
            fail(QStringLiteral("not UTF-8 text"));
            continue;
        }
        const auto control = std::find_if(line.cbegin(), line.cend(), isControl);
        if (control != line.cend()) {
            fail(QStringLiteral("control character '%1'")
                     .arg(Log::Logger::printable(QString(*control))));
            continue;
        }

        Step step;
        QString error;
        // Blank and comment-only lines are skipped but still counted, so line numbers match the
        // file.
        if (LineReader(line).atEnd())
            continue;
        if (!parseLine(line, &step, &error)) {
            fail(error);
            continue;
        }
        // This is checked before appending, and one step too many ends the parse with that error.
        if (m_steps.size() >= MAX_STEPS) {
            fail(QStringLiteral("more than %1 steps").arg(MAX_STEPS));
            break;
        }
        step.line = lineNumber;
        m_steps.append(step);
    }
    // The "stopped" message comes only when unread input is left.
    if (errors->size() >= MAX_ERRORS && start < data.size())
        errors->append(QStringLiteral("%1: too many errors, stopped").arg(name));
    // A file of only comments and blank lines is an error too.
    if (errors->isEmpty() && m_steps.isEmpty())
        errors->append(QStringLiteral("%1: the script has no step").arg(name));
    if (!errors->isEmpty()) {
        m_steps.clear();
        return false;
    }
    return true;
}

bool RunScript::parseLine(const QString& line, Step* step, QString* error) const
{
    LineReader reader(line);
    // The first word picks the step kind. Each branch reads the rest, and afterwards only a
    // comment may follow.
    const QString keyword = reader.word();
    bool ok = false;
    if (keyword == QLatin1String("send") || keyword == QLatin1String("refuse")) {
        step->kind = keyword == QLatin1String("send") ? StepSend : StepRefuse;
        ok = readFrame(reader, keyword, &step->frame, error);
    } else if (keyword == QLatin1String("expect")) {
        step->kind = StepExpect;
        QString frame = reader.word();
        // "FRAME=>ANSWER" written without spaces.
        const int arrow = frame.indexOf(ARROW);
        if (arrow >= 0) {
            // Example: "*1*1*21##=>/x/" finds the arrow at 9. unread(14 - 9) puts the reader back
            // on the arrow, and the frame keeps its first 9 characters.
            reader.unread(frame.size() - arrow);
            frame.truncate(arrow);
        }
        if (frame.isEmpty()) {
            *error = QStringLiteral("missing frame after 'expect'");
            return false;
        }
        if (!checkFrame(frame, error))
            return false;
        step->frame = frame;
        const QString arrowWord = reader.word();
        // The arrow may stand alone or lead the answer; unread then steps back to just after "=>"
        // so that readMatcher sees the answer.
        if (!arrowWord.startsWith(ARROW)) {
            *error = QStringLiteral("missing '=>' after '%1'").arg(frame);
            return false;
        }
        reader.unread(arrowWord.size() - ARROW.size());
        ok = readMatcher(reader, ARROW, &step->answer, error);
    } else if (keyword == QLatin1String("event")) {
        step->kind = StepEvent;
        ok = readMatcher(reader, keyword, &step->answer, error);
        // "within MS" is optional; without it the step's timeMs is left as it was.
        if (ok && !reader.atEnd()) {
            const QString within = reader.word();
            if (within != QLatin1String("within")) {
                *error = QStringLiteral("unexpected '%1' (expected 'within MS')").arg(within);
                return false;
            }
            ok = readTime(reader, within, &step->timeMs, error);
        }
    } else if (keyword == QLatin1String("wait")) {
        step->kind = StepWait;
        ok = readTime(reader, keyword, &step->timeMs, error);
    } else {
        *error = QStringLiteral("unknown step '%1'").arg(keyword);
        return false;
    }
    // The message names the first leftover word.
    if (ok && !reader.atEnd()) {
        *error = QStringLiteral("unexpected '%1'").arg(reader.word());
        return false;
    }
    return ok;
}

} // namespace Cli
} // namespace Velmar
