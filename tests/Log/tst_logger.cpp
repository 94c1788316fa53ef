// SPDX-License-Identifier: BSD-3-Clause
#include <Log/Logger.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <type_traits>

#include <sys/stat.h>

namespace {

// Returns only the nine permission bits of the path itself, so 0600 means owner read and write and
// nothing else. lstat does not follow a symbolic link, so a link reports its own mode. A failed
// lstat, such as on a missing file, gives -1, which no expected mode equals.
int modeOf(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777)
                                                                      : -1;
}

// A file that cannot be opened, missing ones included, reads as an empty array; the rotation and
// link checks then see zero bytes rather than an error.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

using Velmar::Log::Logger;

// Logger is driven through static functions that hold one mode, one open file, one size limit and
// one line handler for the whole process. A Logger object only gathers the text streamed into it,
// and the finished line has been delivered by the time that object is destroyed.
class tst_Logger : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function. The handlers below capture local lists by reference, so a
    // handler left installed would write into a dead stack frame on the next log call; the file,
    // mode and size limit are shared too, so they go back to their defaults before the next test.
    void cleanup()
    {
        Logger::setLineHandler(nullptr);
        Logger::close();
        Logger::setMode(Logger::Errors);
        Logger::setFileSizeLimit(Logger::DEFAULT_FILE_SIZE_LIMIT);
    }

    // Pieces streamed into one Logger are joined with a single space, and the handler gets only
    // that text, without a timestamp or tag. The three spaces after "Q2:" are the two trailing
    // ones of the second piece plus the joining space.
    void streamedTextsFormOneLineInOrder()
    {
        QStringList lines;
        Logger::setLineHandler([&](Logger::Severity, const QString& t) { lines << t; });
        {
            // The inner block ends this Logger before the comparison, which is when its line must
            // already have reached the handler.
            Logger log(Logger::Trace);
            log << "192.0.2.1      -ACT" << QStringLiteral("Sent Q2:  ") << "*1*1*21##";
        }
        QCOMPARE(lines, QStringList{QStringLiteral("192.0.2.1      -ACT Sent Q2:   *1*1*21##")});
    }

    // Each row lists which of the trace "t", warning "w" and error "e" lines reach the file, in
    // the order they were written. Silent writes nothing and opens no file.
    void modesFilterBySeverity_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("silent") << int(Logger::Silent) << QStringList();
        QTest::newRow("errors") << int(Logger::Errors) << QStringList{"e"};
        QTest::newRow("errors-warnings") << int(Logger::ErrorsWarnings) << QStringList{"w", "e"};
        QTest::newRow("verbose") << int(Logger::Verbose) << QStringList{"t", "w", "e"};
    }

    void modesFilterBySeverity()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, written);
        // The file lands in the application's data location, which depends on the application
        // name.
        QCoreApplication::setApplicationName(QStringLiteral("tst_logger"));
        // The base name carries the mode number, so each data row writes and then removes a file
        // of its own.
        Logger::initialize(Logger::Mode(mode), QStringLiteral("tst_logger_%1").arg(mode));
        const QString path = Logger::filePath();
        // An empty path means no file was opened, and only Silent may give that.
        QCOMPARE(path.isEmpty(), mode == Logger::Silent);
        Logger(Logger::Trace) << "t";
        Logger(Logger::Warning) << "w";
        Logger(Logger::Error) << "e";
        // The file is read only after the logger has closed it.
        Logger::close();
        if (path.isEmpty())
            return;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList seen;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray& line : lines) {
            // The text after the final newline is empty and is not a log line.
            if (line.isEmpty())
                continue;
            // "yyyy-MM-dd hh:mm:ss.zzz TAG   text"
            QVERIFY2(QRegularExpression(
                         QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "
                                        "(TRACE|WARN |ERROR) ."))
                         .match(QString::fromUtf8(line))
                         .hasMatch(),
                     line.constData());
            // The fixed prefix is 30 bytes: 23 for "yyyy-MM-dd hh:mm:ss.zzz", a space, a
            // five-character tag ("WARN" padded with one space) and another space. mid(30)
            // therefore leaves just the message, such as "w".
            seen << QString::fromUtf8(line.mid(30));
        }
        QCOMPARE(seen, written);
        QFile::remove(path);
    }

    // Numbers outside the enumeration clamp to its ends: 7 and 1000 both become Verbose, and -3
    // becomes Silent.
    void outOfRangeNumbersAreClamped_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("mode");
        QTest::newRow("above") << 7 << int(Logger::Verbose);
        QTest::newRow("far above") << 1000 << int(Logger::Verbose);
        QTest::newRow("below") << -3 << int(Logger::Silent);
    }

    void outOfRangeNumbersAreClamped()
    {
        // A mode number from the command line is cast before it is checked: the
        // enumerations have a fixed type, so the cast itself stays defined.
        static_assert(std::is_same<std::underlying_type<Logger::Mode>::type, int>::value,
                      "Logger::Mode holds any int");
        static_assert(std::is_same<std::underlying_type<Logger::Severity>::type, int>::value,
                      "Logger::Severity holds any int");
        QFETCH(int, number);
        QFETCH(int, mode);
        const Logger::Mode requested = Logger::Mode(number);
        Logger::initialize(requested, QString());
        // The mode read back shows the clamp, for example 1000 reads back as Verbose.
        QCOMPARE(int(Logger::mode()), mode);

        QStringList lines;
        // The handler records the numeric severity next to the text, so the test can see whether
        // the severity was changed on the way.
        Logger::setLineHandler([&](Logger::Severity severity, const QString& t) {
            lines << QString::number(int(severity)) + QLatin1Char(' ') + t;
        });
        // Unlike the mode, the severity reaches the handler unchanged, so 1000 arrives as "1000
        // odd". The line also reaches the handler in the Silent row, so the mode does not gate the
        // handler.
        const Logger::Severity severity = Logger::Severity(number);
        Logger(severity) << "odd";
        QCOMPARE(lines, QStringList{QString::number(number) + QStringLiteral(" odd")});
    }

    void controlCharactersAreEscaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << QStringLiteral("*1*1*21##") << QStringLiteral("*1*1*21##");
        // CR and LF become \x0d\x0a, so one logged frame can never split into two lines of the
        // file.
        QTest::newRow("line breaks") << QStringLiteral("*1*1*21##\r\n*1*0*21##")
                                     << QStringLiteral("*1*1*21##\\x0d\\x0a*1*0*21##");
        // Left raw, the newline followed by a timestamp and tag would begin a second line that
        // reads exactly like a real error entry.
        QTest::newRow("forged line")
            << QStringLiteral("*1##\n2030-01-01 00:00:00.000 ERROR fake")
            << QStringLiteral("*1##\\x0a2030-01-01 00:00:00.000 ERROR fake");
        QTest::newRow("terminal escape") << QStringLiteral("\x1b[2J*1##")
                                         << QStringLiteral("\\x1b[2J*1##");
        // This row covers NUL, DEL (0x7f) and a C1 control (0x9b). The é above the C1 range is
        // kept.
        QTest::newRow("zero, delete and C1")
            << QStringLiteral("a") + QChar(0) + QStringLiteral("b\u007fc\u009bd\u00e9")
            << QStringLiteral("a\\x00b\\x7fc\\x9bd\u00e9");
        // A name that reads "Kitchen" but puts "exe." before it, and the other controls
        // that reorder a line; the letters and marks around them stay.
        QTest::newRow("bidirectional override")
            << QStringLiteral("Kitchen\u202eexe.txt") << QStringLiteral("Kitchen\\u202eexe.txt");
        // Every listed control is escaped, while U+200D and U+05D0 at the end are not in the
        // escaped set and stay as they are.
        QTest::newRow("every bidirectional control")
            << QStringLiteral("\u061c\u200e\u200f\u202a\u202b\u202c\u202d\u2066\u2067\u2068\u2069"
                              "\u200d\u05d0")
            << QStringLiteral("\\u061c\\u200e\\u200f\\u202a\\u202b\\u202c\\u202d\\u2066"
                              "\\u2067\\u2068\\u2069\u200d\u05d0");
    }

    // The escaping is checked both on printable() alone and on a line built by streaming, which
    // applies it to each piece.
    void controlCharactersAreEscaped()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(Logger::printable(text), written);

        QStringList lines;
        Logger::setLineHandler([&](Logger::Severity, const QString& t) { lines << t; });
        Logger(Logger::Trace) << "192.0.2.1      -ACT" << text;
        QCOMPARE(lines, QStringList{QStringLiteral("192.0.2.1      -ACT ") + written});
    }

    // The traffic log may show what a gateway sent: nobody else reads it, and a link
    // planted in its place is not followed.
    void logFileIsTheUsersAlone()
    {
        // The log directory is the application data location, which follows from the application
        // name.
        QCoreApplication::setApplicationName(QStringLiteral("tst_logger"));
        const QString dir
            = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        QVERIFY(QDir().mkpath(dir));
        // The directory starts out readable by group and others, so the later 0700 shows that
        // initialize narrowed an existing directory.
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0755) == 0);
        const QString path = dir + QStringLiteral("/tst_logger_modes.log");
        // A stale log readable by others (0604, from ReadOwner, WriteOwner and ReadOther) is left
        // in place, so the later 0600 shows the logger narrowed an existing file and did not
        // merely create a new one.
        QFile::remove(path);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));

        Logger::initialize(Logger::ErrorsWarnings, QStringLiteral("tst_logger_modes"));
        // The path is the data directory, then the base name, then ".log".
        QCOMPARE(Logger::filePath(), path);
        Logger(Logger::Warning) << "w";
        Logger::close();
        // Both modes are read only after close, so they are the ones the finished file keeps.
        QCOMPARE(modeOf(dir), 0700);
        QCOMPARE(modeOf(path), 0600);
        QFile::remove(path);

        // The second half replaces the log path with a symbolic link to another file holding known
        // bytes.
        const QString victim = dir + QStringLiteral("/victim");
        QFile victimFile(victim);
        QVERIFY(victimFile.open(QIODevice::WriteOnly));
        victimFile.write("precious");
        victimFile.close();
        QVERIFY(QFile::link(victim, path));
        Logger::initialize(Logger::ErrorsWarnings, QStringLiteral("tst_logger_modes"));
        // The link makes initialize open no file at all; the warning then goes nowhere, and the
        // link's target keeps its content.
        QCOMPARE(Logger::filePath(), QString());
        Logger(Logger::Warning) << "w";
        Logger::close();
        QCOMPARE(readAll(victim), QByteArray("precious"));
        QFile::remove(path);
        QFile::remove(victim);
    }

    // A verbose log on a busy plant must not fill the disk.
    void logRotatesAtItsLimit()
    {
        QCoreApplication::setApplicationName(QStringLiteral("tst_logger"));
        // Each line here is 39 bytes (30 of prefix, "line NNN" and a newline), so 200 lines make
        // 7800 bytes. That is far more than the three 1000-byte files kept, so the rotation runs
        // several times and the oldest text is dropped.
        Logger::setFileSizeLimit(1000);
        Logger::initialize(Logger::ErrorsWarnings, QStringLiteral("tst_logger_rotation"));
        const QString path = Logger::filePath();
        QVERIFY(!path.isEmpty());
        for (int i = 0; i < 200; ++i)
            Logger(Logger::Warning) << QStringLiteral("line %1").arg(i, 3, 10, QLatin1Char('0'));
        Logger::close();
        QByteArray kept;
        // The files are read from oldest to newest so that kept holds the lines in the order they
        // were written. Each file must be over half the limit and never above it.
        for (const QString& name : {path + ".2", path + ".1", path}) {
            const QByteArray text = readAll(name);
            QVERIFY2(text.size() > 500 && text.size() <= 1000, qPrintable(name));
            QCOMPARE(modeOf(name), 0600);
            kept += text;
        }
        // Only two rotated files are kept beside the current one.
        QVERIFY(!QFileInfo::exists(path + ".3"));
        // The newest lines are kept, in order, none cut.
        QVERIFY(kept.endsWith("line 199\n"));
        // The last word of each line is its number, and each number must follow the previous one
        // by exactly one. A lost or split line would break the run, while the first kept number
        // may be anything.
        const QList<QByteArray> lines = kept.trimmed().split('\n');
        int previous = -1;
        for (const QByteArray& line : lines) {
            const int number = line.mid(line.lastIndexOf(' ') + 1).toInt();
            QCOMPARE(number, previous < 0 ? number : previous + 1);
            previous = number;
        }
        for (const QString& name : {path, path + ".1", path + ".2"})
            QFile::remove(name);
    }

    // These are the command-line switch texts that select the four modes.
    void switchTexts()
    {
        QCOMPARE(Logger::SILENT_ARG, QStringLiteral("--silent"));
        QCOMPARE(Logger::ERRORS_ARG, QStringLiteral("--errors"));
        QCOMPARE(Logger::ERRORS_WARNINGS_ARG, QStringLiteral("--errors-warnings"));
        QCOMPARE(Logger::VERBOSE_ARG, QStringLiteral("--verbose"));
    }
};

QTEST_GUILESS_MAIN(tst_Logger)
#include "tst_logger.moc"
