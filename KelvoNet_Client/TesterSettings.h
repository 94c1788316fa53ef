// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QStringList>

namespace Velmar {
namespace Tester {

/**
 * Everything the tester remembers between runs, kept in the application's INI file.
 * The fields are read and written directly by the windows; load() and save() move them
 * from and to the file, which is opened anew for every call.
 */
class TesterSettings : public QObject
{
    Q_OBJECT

public:
    /** Returns the process-wide record, creating and loading it on first use. */
    static TesterSettings* instance();

    /** Reads every field from the settings file; missing keys give their defaults. */
    void load();
    /** Writes every field to the settings file, which is kept readable by its owner only. */
    void save();
    /**
     * Removes every key of the settings file, puts every field back to its default and
     * emits cleared().
     */
    void clear();
    /**
     * Fills the histories with a local gateway, its password and three example frames
     * when none of them holds anything (the first start, or the first after clear()), so
     * that the user can try the tester without typing. Returns whether it did.
     */
    bool seedExamples();

    QPoint position = QPoint(0, 0);
    QSize size;
    /** The locale of the language last chosen, e.g. "it_IT"; empty for the source texts. */
    QString language;

    int currentHost = 0;
    QStringList hosts;
    int currentPassword = 0;
    QStringList passwords;

    int currentPriority1 = 0;
    int currentPriority2 = 0;
    int currentPriority3 = 0;

    int currentCommand1 = 0;
    QStringList commands1;
    int currentCommand2 = 0;
    QStringList commands2;
    int currentCommand3 = 0;
    QStringList commands3;

    bool hmac = false;
    bool looped1 = false;
    bool looped2 = false;
    bool looped3 = false;
    int loopTime1 = 0;
    int loopTime2 = 0;
    int loopTime3 = 0;
    /** Project files opened or saved last, newest first. */
    QStringList recentProjects;
    static const int MAX_RECENT_PROJECTS = 8;
    /** Puts @p path first among the recent projects, keeping MAX_RECENT_PROJECTS of them. */
    void addRecentProject(const QString& path);

signals:
    void cleared();

private:
    explicit TesterSettings(QObject* parent = nullptr);
};

} // namespace Tester
} // namespace Velmar
