// SPDX-License-Identifier: BSD-3-Clause
#include "TesterSettings.h"

#include <Utilities/PathProvider.h>
#include <Utilities/PrivateIniFile.h>

#include <QFileInfo>
#include <QSettings>

namespace Velmar {
namespace Tester {

namespace {

// Keys are grouped under main_window, kelvo_window and project_window. Suffixes 1 to 3 give three
// parallel sets of priority, command history, command index, loop flag and loop time.
const QString KEY_POSITION = QStringLiteral("main_window/position");
const QString KEY_SIZE = QStringLiteral("main_window/size");
const QString KEY_LANGUAGE = QStringLiteral("main_window/language");
const QString KEY_CURRENT_HOST = QStringLiteral("kelvo_window/current_host");
const QString KEY_HOSTS = QStringLiteral("kelvo_window/hosts");
const QString KEY_CURRENT_PASSWORD = QStringLiteral("kelvo_window/current_password");
const QString KEY_PASSWORDS = QStringLiteral("kelvo_window/passwords");
const QString KEY_CURRENT_PRIORITY1 = QStringLiteral("kelvo_window/current_priority1");
const QString KEY_CURRENT_PRIORITY2 = QStringLiteral("kelvo_window/current_priority2");
const QString KEY_CURRENT_PRIORITY3 = QStringLiteral("kelvo_window/current_priority3");
const QString KEY_CURRENT_COMMAND1 = QStringLiteral("kelvo_window/current_command1");
const QString KEY_COMMANDS1 = QStringLiteral("kelvo_window/commands1");
const QString KEY_CURRENT_COMMAND2 = QStringLiteral("kelvo_window/current_command2");
const QString KEY_COMMANDS2 = QStringLiteral("kelvo_window/commands2");
const QString KEY_CURRENT_COMMAND3 = QStringLiteral("kelvo_window/current_command3");
const QString KEY_COMMANDS3 = QStringLiteral("kelvo_window/commands3");
const QString KEY_HMAC = QStringLiteral("kelvo_window/hmac");
const QString KEY_LOOPED1 = QStringLiteral("kelvo_window/looped1");
const QString KEY_LOOPED2 = QStringLiteral("kelvo_window/looped2");
const QString KEY_LOOPED3 = QStringLiteral("kelvo_window/looped3");
const QString KEY_LOOP_TIME1 = QStringLiteral("kelvo_window/loop_time1");
const QString KEY_LOOP_TIME2 = QStringLiteral("kelvo_window/loop_time2");
const QString KEY_LOOP_TIME3 = QStringLiteral("kelvo_window/loop_time3");
const QString KEY_RECENT_PROJECTS = QStringLiteral("project_window/recent_projects");

} // namespace

TesterSettings::TesterSettings(QObject* parent) : QObject(parent) {}

// Creates the object on first use, with no parent, and loads it once. Later calls return the same
// object, so in-memory changes are shared by all callers until save() writes them.
TesterSettings* TesterSettings::instance()
{
    static TesterSettings* s_instance = nullptr;
    if (!s_instance) {
        s_instance = new TesterSettings;
        s_instance->load();
    }
    return s_instance;
}

void TesterSettings::load()
{
    // Missing keys fall back to defaults: position (0,0), size 1024×768, an empty language, index
    // 0, empty lists and false.
    const QSettings settings(Utilities::PathProvider::iniFilePath(), QSettings::IniFormat);
    position = settings.value(KEY_POSITION, QPoint(0, 0)).toPoint();
    size = settings.value(KEY_SIZE, QSize(1024, 768)).toSize();
    language = settings.value(KEY_LANGUAGE).toString();
    currentHost = settings.value(KEY_CURRENT_HOST, 0).toInt();
    hosts = settings.value(KEY_HOSTS).toStringList();
    currentPassword = settings.value(KEY_CURRENT_PASSWORD, 0).toInt();
    passwords = settings.value(KEY_PASSWORDS).toStringList();
    currentPriority1 = settings.value(KEY_CURRENT_PRIORITY1, 0).toInt();
    currentPriority2 = settings.value(KEY_CURRENT_PRIORITY2, 0).toInt();
    currentPriority3 = settings.value(KEY_CURRENT_PRIORITY3, 0).toInt();
    currentCommand1 = settings.value(KEY_CURRENT_COMMAND1, 0).toInt();
    commands1 = settings.value(KEY_COMMANDS1).toStringList();
    currentCommand2 = settings.value(KEY_CURRENT_COMMAND2, 0).toInt();
    commands2 = settings.value(KEY_COMMANDS2).toStringList();
    currentCommand3 = settings.value(KEY_CURRENT_COMMAND3, 0).toInt();
    commands3 = settings.value(KEY_COMMANDS3).toStringList();
    hmac = settings.value(KEY_HMAC, false).toBool();
    looped1 = settings.value(KEY_LOOPED1, false).toBool();
    looped2 = settings.value(KEY_LOOPED2, false).toBool();
    looped3 = settings.value(KEY_LOOPED3, false).toBool();
    loopTime1 = settings.value(KEY_LOOP_TIME1, 0).toInt();
    loopTime2 = settings.value(KEY_LOOP_TIME2, 0).toInt();
    loopTime3 = settings.value(KEY_LOOP_TIME3, 0).toInt();
    // A stored list longer than MAX_RECENT_PROJECTS is cut to its first MAX_RECENT_PROJECTS
    // entries.
    recentProjects = settings.value(KEY_RECENT_PROJECTS).toStringList().mid(0, MAX_RECENT_PROJECTS);
}

void TesterSettings::save()
{
    // A window dragged above the screen top would come back with its title bar out of reach.
    if (position.y() < 0) {
        // The height shrinks by the overshoot so the bottom edge stays put. A y of -20 with height
        // 768 becomes y 0 with height 748.
        size.setHeight(size.height() + position.y());
        position.setY(0);
    }

    // The file holds the gateway passwords in plain text: owner-only, never through a link.
    const QString filePath = Utilities::PathProvider::iniFilePath();
    // Writes every field under the keys load() reads. Recent projects are the only field written
    // conditionally.
    Utilities::PrivateIniFile::write(filePath, [this](QSettings& settings) {
        settings.setValue(KEY_POSITION, position);
        settings.setValue(KEY_SIZE, size);
        settings.setValue(KEY_CURRENT_HOST, currentHost);
        settings.setValue(KEY_HOSTS, hosts);
        settings.setValue(KEY_CURRENT_PASSWORD, currentPassword);
        settings.setValue(KEY_PASSWORDS, passwords);
        settings.setValue(KEY_CURRENT_PRIORITY1, currentPriority1);
        settings.setValue(KEY_CURRENT_PRIORITY2, currentPriority2);
        settings.setValue(KEY_CURRENT_PRIORITY3, currentPriority3);
        settings.setValue(KEY_CURRENT_COMMAND1, currentCommand1);
        settings.setValue(KEY_COMMANDS1, commands1);
        settings.setValue(KEY_CURRENT_COMMAND2, currentCommand2);
        settings.setValue(KEY_COMMANDS2, commands2);
        settings.setValue(KEY_CURRENT_COMMAND3, currentCommand3);
        settings.setValue(KEY_COMMANDS3, commands3);
        settings.setValue(KEY_HMAC, hmac);
        settings.setValue(KEY_LOOPED1, looped1);
        settings.setValue(KEY_LOOPED2, looped2);
        settings.setValue(KEY_LOOPED3, looped3);
        settings.setValue(KEY_LOOP_TIME1, loopTime1);
        settings.setValue(KEY_LOOP_TIME2, loopTime2);
        settings.setValue(KEY_LOOP_TIME3, loopTime3);
        settings.setValue(KEY_LANGUAGE, language);
        // Not written before there is any: a file without projects stays as it was.
        if (!recentProjects.isEmpty() || settings.contains(KEY_RECENT_PROJECTS))
            settings.setValue(KEY_RECENT_PROJECTS, recentProjects);
    });
}

// Empties the file only if it exists, so clearing never creates one. The fields are then reloaded,
// so in memory they take load()'s defaults.
void TesterSettings::clear()
{
    const QString filePath = Utilities::PathProvider::iniFilePath();
    if (QFileInfo::exists(filePath))
        Utilities::PrivateIniFile::write(filePath, [](QSettings& settings) { settings.clear(); });
    // The user asked to forget the histories, plain-text passwords included: a later save
    // must not write them back.
    load();
    // The signal is emitted after the reload, so listeners that read the fields see the reloaded
    // values.
    emit cleared();
}

// Moves @p path to the front without duplicates: [a, b, c] plus b gives [b, a, c]. The list is
// then trimmed to MAX_RECENT_PROJECTS. Nothing is saved here.
void TesterSettings::addRecentProject(const QString& path)
{
    recentProjects.removeAll(path);
    recentProjects.prepend(path);
    while (recentProjects.size() > MAX_RECENT_PROJECTS)
        recentProjects.removeLast();
}

// Fills the histories only when all five are empty. If any one holds entries, it returns false and
// changes nothing. Priority, loop and HMAC fields are never touched. The examples reach the file
// only through a later save().
bool TesterSettings::seedExamples()
{
    for (const QStringList* history : {&hosts, &passwords, &commands1, &commands2, &commands3}) {
        if (!history->isEmpty())
            return false;
    }
    hosts = QStringList{QStringLiteral("127.0.0.1")};
    // Each index 0 selects the single example just stored.
    currentHost = 0;
    passwords = QStringList{QStringLiteral("12345")};
    currentPassword = 0;
    // A light on, its status request and the gateway's time request.
    commands1 = QStringList{QStringLiteral("*1*1*21##")};
    currentCommand1 = 0;
    commands2 = QStringList{QStringLiteral("*#1*21##")};
    currentCommand2 = 0;
    commands3 = QStringList{QStringLiteral("*#13**0##")};
    currentCommand3 = 0;
    return true;
}

} // namespace Tester
} // namespace Velmar
