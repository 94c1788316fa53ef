// SPDX-License-Identifier: BSD-3-Clause
#include "common/LanguageAction.h"

#include <KelvoNet_Client/KelvoTab.h>
#include <KelvoNet_Client/LogExporter.h>
#include <KelvoNet_Client/MainWindow.h>
#include <KelvoNet_Client/TesterSettings.h>
#include <KelvoNet_Client/TesterWindow.h>

#include <Simulator/GatewaySimulator.h>
#include <Utilities/Globals.h>
#include <Utilities/PathProvider.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

#include <sys/stat.h>

using Velmar::Simulator::GatewaySimulator;
using Velmar::Tester::KelvoTab;
using Velmar::Tester::LogExporter;
using Velmar::Tester::MainWindow;
using Velmar::Tester::TesterSettings;
using Velmar::Tester::TesterWindow;
using Velmar::Utilities::PathProvider;

namespace {

// Timeout in milliseconds for each QTest::qWaitFor and QTRY step that waits on the simulator.
const int WAIT = 15000;

// Reads CSV as a spreadsheet would: quoted fields may hold commas, doubled quotes and
// line breaks; records end with CRLF. Returns the records, or nothing on a stray quote.
QList<QStringList> readCsv(const QString& text)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes, every character but a quote is kept, commas and line breaks included.
            // Two quotes in a row give one literal quote, and a single quote closes the field.
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field += text.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            // A quote opens a quoted field only as the field's first character. A quote anywhere
            // later in an unquoted field makes the text unreadable, and it is handled below.
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            record << field;
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == '\n') {
            record << field;
            records << record;
            record.clear();
            field.clear();
            ++i;
        } else if (c == QLatin1Char('"')) {
            // A quote in the middle of an unquoted field, as in ab"c, is a stray quote, so the
            // whole parse fails.
            return QList<QStringList>();
        } else {
            field += c;
        }
    }
    // An unclosed quote, or a last record with no closing CRLF, also fails. A well-formed export
    // must therefore end every record, the last one included, with CRLF.
    return quoted || !field.isEmpty() || !record.isEmpty() ? QList<QStringList>() : records;
}

using TestCommon::languageAction;

} // namespace

class tst_LogExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formulaGuard_data();
    void formulaGuard();
    void exportedLogReadsBack();
    void exportFailures();
    void exportNeverFollowsALink();
    void copyPutsSelectedRowsOnTheClipboard();
    void textsTranslated_data();
    void textsTranslated();

private:
    // A main window, shown and active, with one tester window whose log holds the
    // gateway's events and the answer to a command.
    bool openTesterWithLog();

    // The simulator plays the gateway that the tester window connects to. It is made new in init
    // and destroyed in cleanup.
    std::unique_ptr<GatewaySimulator> m_simulator;
    std::unique_ptr<MainWindow> m_window;
    // The next three pointers are filled by openTesterWithLog and point into objects owned by
    // m_window. They are only valid while that window lives.
    TesterWindow* m_tester = nullptr;
    QTreeView* m_logView = nullptr;
    const QAbstractItemModel* m_log = nullptr;
};

// Frames that CSV has to quote, and one a spreadsheet would run as a formula.
static const QStringList EVENTS{QStringLiteral("*1*1*21##"), QStringLiteral("*1*\"a,b\"*21##"),
                                QStringLiteral("=HYPERLINK(\"http://x\")##"),
                                QStringLiteral("*1*1\n*22##")};

// The names are set once for the whole run, ahead of init, which removes the ini file and fills
// the settings instance.
void tst_LogExport::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
    QCoreApplication::setApplicationName(Velmar::Utilities::Globals::testerAppName());
}

void tst_LogExport::init()
{
    // Deleting the ini file first makes each test start from default settings, with only the
    // values set below.
    QFile::remove(PathProvider::iniFilePath());
    m_simulator.reset(new GatewaySimulator);
    QVERIFY(m_simulator->listen(QHostAddress::LocalHost, 0));
    TesterSettings* settings = TesterSettings::instance();
    settings->language.clear();
    settings->hosts = QStringList{QStringLiteral("127.0.0.1:%1").arg(m_simulator->port())};
    settings->passwords = QStringList{QString()};
    // The first command slot holds a light frame. openTesterWithLog sends it by clicking
    // sendButton1.
    settings->commands1 = QStringList{QStringLiteral("*1*1*21##")};
}

void tst_LogExport::cleanup()
{
    // The window, which owns the tester window and its views, goes before the simulator. Clearing
    // the clipboard keeps one copy test from seeing another's text.
    m_window.reset();
    m_simulator.reset();
    QApplication::clipboard()->clear();
}

// Control passes through four waits in order: the window becoming active, an event session
// authenticating, the pushed events being logged, and the command's row appearing. Any timeout
// returns false so the caller can QVERIFY it.
bool tst_LogExport::openTesterWithLog()
{
    m_window.reset(new MainWindow);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // The window has to be active: exportLog fails with "No tester's window is active." when there
    // is none.
    if (!QTest::qWaitForWindowActive(m_window.get()))
        return false;
    m_tester = m_window->createMdiChild();
    m_tester->show();
    m_logView = m_tester->tab()->findChild<QTreeView*>(QStringLiteral("logView"));
    m_log = m_tester->tab()->logModel();

    QTest::mouseClick(m_tester->tab()->findChild<QPushButton*>(QStringLiteral("eventButton")),
                      Qt::LeftButton);
    if (!QTest::qWaitFor(
            [this] {
                // Events are pushed only once exactly one event session has logged in; pushing
                // earlier could lose them.
                return m_simulator->authenticatedSessionCount(GatewaySimulator::SessionEvent) == 1;
            },
            WAIT))
        return false;
    m_simulator->pushEvents(EVENTS);
    // The four pushed events must all be logged before the command is sent. That way they fill
    // rows 0 to 3 in order, which the export and copy tests rely on.
    if (!QTest::qWaitFor([this] { return m_log->rowCount() == EVENTS.size(); }, WAIT))
        return false;
    // The command's answer; the event it causes may come before or after it.
    QTest::mouseClick(m_tester->tab()->findChild<QPushButton*>(QStringLiteral("sendButton1")),
                      Qt::LeftButton);
    return QTest::qWaitFor(
        [this] {
            const int rows = m_log->rowCount();
            // At least one row beyond the four events, and some row with "Command" in the Type
            // column, found by searching column 1 from row 0.
            return rows > EVENTS.size()
                   && !m_log->match(m_log->index(0, 1), Qt::DisplayRole, QStringLiteral("Command"))
                           .isEmpty();
        },
        WAIT);
}

// Each row gives the text of a cell and the exact CSV field expected for it, both as a header
// label and as a data cell.
void tst_LogExport::formulaGuard_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QByteArray>("field");

    // Every character a spreadsheet takes as the start of a formula gets a leading quote.
    QTest::newRow("equals") << "=1+1" << QByteArray("'=1+1");
    // The guarded text still holds quotes, so the field is also quoted, with each inner quote
    // doubled.
    QTest::newRow("equals, a link")
        << "=HYPERLINK(\"http://x\")" << QByteArray("\"'=HYPERLINK(\"\"http://x\"\")\"");
    QTest::newRow("plus") << "+1+1" << QByteArray("'+1+1");
    QTest::newRow("minus") << "-1+1" << QByteArray("'-1+1");
    QTest::newRow("minus, a command") << "-2+3+cmd|' /C calc'!A0"
                                      << QByteArray("'-2+3+cmd|' /C calc'!A0");
    QTest::newRow("at") << "@SUM(A1:A2)" << QByteArray("'@SUM(A1:A2)");
    QTest::newRow("tab") << "\t=1+1" << QByteArray("'\t=1+1");
    // A carriage return also needs the quotes of CSV.
    QTest::newRow("carriage return") << "\r=1+1" << QByteArray("\"'\r=1+1\"");
    QTest::newRow("a lone equals") << "=" << QByteArray("'=");
    QTest::newRow("equals with a comma") << "=1,2" << QByteArray("\"'=1,2\"");

    // Look-alikes a spreadsheet shows as text: left as they are.
    QTest::newRow("a frame") << "*1*1*21##" << QByteArray("*1*1*21##");
    QTest::newRow("an acknowledge") << "*#*1##" << QByteArray("*#*1##");
    QTest::newRow("equals inside") << "*1=1##" << QByteArray("*1=1##");
    QTest::newRow("plus inside") << "1+1" << QByteArray("1+1");
    QTest::newRow("a blank first") << " =1+1" << QByteArray(" =1+1");
    // A cell that already starts with an apostrophe is left alone: the apostrophe is not a formula
    // start, so no second one is added.
    QTest::newRow("quoted already") << "'=1+1" << QByteArray("'=1+1");
    QTest::newRow("full-width equals") << QString::fromUtf8("\xef\xbc\x9d" "1+1")
                                       << QByteArray("\xef\xbc\x9d" "1+1");
    // A leading line feed is not guarded, but the field is still quoted because it holds a line
    // break.
    QTest::newRow("line feed first") << "\n=1" << QByteArray("\"\n=1\"");
    // An empty cell gives an empty field, so the expected lines begin with the comma.
    QTest::newRow("empty") << "" << QByteArray();
}

void tst_LogExport::formulaGuard()
{
    QFETCH(QString, cell);
    QFETCH(QByteArray, field);

    // The guard holds for the header as much as for a row.
    QStandardItemModel model(0, 2);
    // The cell goes in the header too. For "=1+1", the expected CSV is
    // "'=1+1,Type\r\n'=1+1,Event\r\n".
    model.setHorizontalHeaderLabels({cell, QStringLiteral("Type")});
    model.appendRow({new QStandardItem(cell), new QStandardItem(QStringLiteral("Event"))});
    QCOMPARE(LogExporter::toCsv(&model), field + ",Type\r\n" + field + ",Event\r\n");
}

void tst_LogExport::exportedLogReadsBack()
{
    QVERIFY(openTesterWithLog());
    QAction* exportAct = m_window->findChild<QAction*>(QStringLiteral("exportLogAct"));
    QVERIFY(exportAct);
    // The action may be enabled after the tester window becomes current, so this polls instead of
    // checking once.
    QTRY_VERIFY(exportAct->isEnabled());
    // The label ends with the single ellipsis character, not three dots.
    QCOMPARE(exportAct->text(), QStringLiteral("&Export Log…"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    QString error;
    QVERIFY2(m_window->exportLog(path, &error), qPrintable(error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The raw bytes are checked before parsing. The frame with a comma and quotes must be written
    // quoted, with its quotes doubled.
    QVERIFY(bytes.contains("\"*1*\"\"a,b\"\"*21##\"\r\n"));
    const QList<QStringList> records = readCsv(QString::fromUtf8(bytes));
    // One header record plus one record for each log row. readCsv returns nothing on malformed
    // text, which would fail this count.
    QCOMPARE(records.size(), 1 + m_log->rowCount());
    QCOMPARE(records.at(0), QStringList({"Date Time", "Type", "Priority", "Open Message"}));

    const QRegularExpression time(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"));
    QStringList frames;
    for (int row = 1; row < records.size(); ++row) {
        const QStringList& record = records.at(row);
        QCOMPARE(record.size(), 4);
        QVERIFY2(time.match(record.at(0)).hasMatch(), qPrintable(record.at(0)));
        // The text keeps milliseconds, so it parses back to the exact time the model holds for
        // that row.
        QCOMPARE(QDateTime::fromString(record.at(0), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                 m_log->index(row - 1, 0).data().toDateTime());
        QCOMPARE(record.at(1), m_log->index(row - 1, 1).data().toString());
        QCOMPARE(record.at(2), QStringLiteral("0"));
        frames << record.at(3);
    }
    // Read back as logged; the formula as text.
    QCOMPARE(frames.mid(0, 4), QStringList({"*1*1*21##", "*1*\"a,b\"*21##",
                                            "'=HYPERLINK(\"http://x\")##", "*1*1\n*22##"}));
    // The command's row is searched for rather than indexed, because its position among the rows
    // that follow the events is not fixed.
    QVERIFY2(frames.contains(QStringLiteral("*#*1##===*1*1*21##===")),
             qPrintable(frames.join(' ')));
    QCOMPARE(records.at(1).at(1), QStringLiteral("Event"));
}

void tst_LogExport::exportFailures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MainWindow window;
    QString error;
    // A window with no tester window has nothing to export. The call fails with this message, and
    // the action stays disabled.
    QVERIFY(!window.exportLog(dir.filePath(QStringLiteral("log.csv")), &error));
    QCOMPARE(error, QStringLiteral("No tester's window is active."));
    QVERIFY(!window.findChild<QAction*>(QStringLiteral("exportLogAct"))->isEnabled());

    QVERIFY(openTesterWithLog());
    const QString missing = dir.filePath(QStringLiteral("missing/log.csv"));
    QVERIFY(!m_window->exportLog(missing, &error));
    // Only the prefix is fixed. The reason after ": " comes from the failed open of a file in a
    // directory that does not exist.
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write %1: ").arg(missing)), qPrintable(error));
}

// Another user plants a link where the export goes; a new export is the user's alone.
void tst_LogExport::exportNeverFollowsALink()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("*1*1*21##")));

    const QString victim = dir.filePath(QStringLiteral("victim"));
    QFile victimFile(victim);
    QVERIFY(victimFile.open(QIODevice::WriteOnly));
    victimFile.write("precious");
    victimFile.close();
    const QString planted = dir.filePath(QStringLiteral("planted.csv"));
    // planted.csv is a symbolic link to victim. save must refuse it instead of writing through it.
    QVERIFY(QFile::link(victim, planted));
    QString error;
    QVERIFY(!Velmar::Tester::LogExporter::save(&model, planted, &error));
    QCOMPARE(error, QStringLiteral("Cannot write %1: it is a symbolic link").arg(planted));
    QVERIFY(victimFile.open(QIODevice::ReadOnly));
    // The file the link points to must still hold its original bytes.
    QCOMPARE(victimFile.readAll(), QByteArray("precious"));

    const QString fresh = dir.filePath(QStringLiteral("fresh.csv"));
    QVERIFY2(Velmar::Tester::LogExporter::save(&model, fresh, &error), qPrintable(error));
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(fresh).constData(), &status), 0);
    // Masking with 0777 drops the file-type bits. 0600 means only the owner can read and write the
    // new export.
    QCOMPARE(int(status.st_mode & 0777), 0600);
}

void tst_LogExport::copyPutsSelectedRowsOnTheClipboard()
{
    QVERIFY(openTesterWithLog());
    QAction* copy = m_logView->findChild<QAction*>(QStringLiteral("copyLogAct"));
    QVERIFY(copy);
    QVERIFY(m_logView->actions().contains(copy));
    // The copy action belongs to the view and is offered through its context menu.
    QCOMPARE(m_logView->contextMenuPolicy(), Qt::ActionsContextMenu);
    // With no selection there is nothing to copy, so the action starts disabled.
    QVERIFY(!copy->isEnabled());

    // Selected from the bottom up: copied in the log's order.
    QItemSelectionModel* selection = m_logView->selectionModel();
    // Log rows 1 and 3 hold the second and fourth pushed events: the frame with a comma and
    // quotes, and the frame with a line break.
    selection->select(m_log->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(m_log->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(copy->isEnabled());
    copy->trigger();

    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    // Each copied row ends with a newline, so splitting two rows gives a third, empty item.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(2), QString());
    const QRegularExpression row(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\tEvent\t0\t(.*)$"));
    QCOMPARE(row.match(lines.at(0)).captured(1), QStringLiteral("*1*\"a,b\"*21##"));
    // A line break in a frame would split its row.
    QCOMPARE(row.match(lines.at(1)).captured(1), QStringLiteral("*1*1\\x0a*22##"));

    selection->clearSelection();
    // Clearing the selection disables the action again.
    QVERIFY(!copy->isEnabled());
}

void tst_LogExport::textsTranslated_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("exportText");
    QTest::addColumn<QString>("copyText");
    QTest::newRow("Italiano") << "it_IT"
                              << "Esporta &registro…"
                              << "&Copia";
    QTest::newRow("Deutsch") << "de_DE"
                             << "Protokoll &exportieren…"
                             << "&Kopieren";
}

void tst_LogExport::textsTranslated()
{
    QFETCH(QString, locale);
    QFETCH(QString, exportText);
    QFETCH(QString, copyText);

    MainWindow window;
    TesterWindow* tester = window.createMdiChild();
    QAction* exportAct = window.findChild<QAction*>(QStringLiteral("exportLogAct"));
    QAction* copy = tester->tab()->findChild<QAction*>(QStringLiteral("copyLogAct"));
    // The English text is checked first, so the later comparison shows that triggering the
    // language action changed it.
    QCOMPARE(copy->text(), QStringLiteral("&Copy"));
    QAction* language = languageAction(window, locale);
    QVERIFY(language);
    language->trigger();
    // The texts are polled, since they may change only once the language switch has been
    // processed.
    QTRY_COMPARE(exportAct->text(), exportText);
    QTRY_COMPARE(copy->text(), copyText);
}

QTEST_MAIN(tst_LogExport)

#include "tst_logexport.moc"
