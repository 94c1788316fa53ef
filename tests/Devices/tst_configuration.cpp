// SPDX-License-Identifier: BSD-3-Clause
#include <Devices/ActuatorDeviceProperties.h>
#include <Devices/Configuration.h>
#include <Devices/SoundSourceDeviceProperties.h>
#include <Devices/ThermoregulationDeviceProperties.h>
#include <Devices/WebServerDeviceProperties.h>

#include "Devices/ChangeCounter.h"

#include <Log/Logger.h>

#include <QFile>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace Velmar::Devices;
using Type = BaseDeviceProperties::DeviceType;

namespace {

const DeviceAddress ADDRESS(1, 2, 3, 1, 0, {});

ActuatorDeviceProperties* light(int id = -1)
{
    return new ActuatorDeviceProperties(id, Type::TypeOnOff, ADDRESS, QStringLiteral("light"));
}

SoundSourceDeviceProperties* source(int area)
{
    return new SoundSourceDeviceProperties(-1, Type::TypeRadio,
                                           DeviceAddress(area, -1, -1, -1, 0, {}), QString());
}

QList<int> idsOf(const QList<BaseDeviceProperties*>& devices)
{
    QList<int> ids;
    for (const BaseDeviceProperties* device : devices)
        ids << device->id();
    return ids;
}

// A configuration without pages, its observer, and gateways added with ids 100 and 200.
struct Fixture
{
    // The observer is set before the two gateways go in, so the adds report to it; the reset that
    // follows discards those reports.
    Fixture() : configuration(false)
    {
        configuration.setObserver(&counter);
        // Both gateways get explicit ids, yet addingDevices shows the first generated device id is
        // still 1, so these ids do not move the generator past 100.
        configuration.addDevice(WebServerDeviceProperties(100, DeviceNetworkAddress(), true, {}));
        configuration.addDevice(WebServerDeviceProperties(200, DeviceNetworkAddress(), false, {}));
        // clearChanges must come before counter.clear(): changeReports shows clearChanges itself
        // reports once when there were changes, and that report has to be discarded too.
        configuration.clearChanges();
        counter.clear();
    }

    // Adds and checks that the configuration took it.
    BaseDeviceProperties* add(int server, BaseDeviceProperties* properties)
    {
        // A refused device is not attached to the configuration (addingDevices checks it still has
        // no observer), so it stays the caller's and is deleted here. On success the configuration
        // hands the same pointer back from getDeviceById, so it is kept.
        if (!configuration.addDevice(server, properties)) {
            delete properties;
            return nullptr;
        }
        return properties;
    }

    Configuration configuration;
    ChangeCounter counter;
};

} // namespace

// QTest runs each private slot as one test case; a slot ending in _data supplies the rows for the
// slot of the same name.
class tst_Configuration : public QObject
{
    Q_OBJECT

private slots:
    // Undoing a removal puts the device back with its id, where it was; nothing else may
    // come in this way.
    void insertDeviceRestoresARemovedDevice()
    {
        Configuration configuration(true, {});
        // Id -1 asks for a generated id. addDevice stores a copy of a web server, so the id is
        // read back from webServers() rather than from this object.
        const WebServerDeviceProperties server(-1, DeviceNetworkAddress(), false, "gw");
        QVERIFY(configuration.addDevice(server));
        const int gateway = configuration.webServers().first()->id();
        QList<int> ids;
        for (int i = 0; i < 3; ++i) {
            auto* light = new ActuatorDeviceProperties(
                -1, BaseDeviceProperties::TypeOnOff, DeviceAddress(1, i, 3, 1, 0, {}),
                QStringLiteral("light %1").arg(i));
            QVERIFY(configuration.addDevice(gateway, light));
            ids << light->id();
        }
        // The list is [gateway, light 0, light 1, light 2], so the middle light sits at index 2.
        const int position = configuration.devicePosition(ids.at(1));
        QCOMPARE(position, 2);
        auto* copy = new ActuatorDeviceProperties(
            *static_cast<ActuatorDeviceProperties*>(configuration.getDeviceById(ids.at(1))));
        copy->setObserver(nullptr);
        QVERIFY(configuration.removeDevice(ids.at(1)));
        configuration.clearChanges();

        // Present already, or linked to what is not a gateway: refused.
        QVERIFY(!configuration.insertDevice(gateway, configuration.getDeviceById(ids.at(0)), 0));
        // Refused because ids[0] is a light, not a gateway.
        QVERIFY(!configuration.insertDevice(ids.at(0), copy, position));
        QVERIFY(!configuration.insertDevice(gateway, nullptr, 0));
        // An id the configuration never gave out: refused, it would collide with a later one.
        auto* stranger = new ActuatorDeviceProperties(
            500, BaseDeviceProperties::TypeOnOff, DeviceAddress(1, 9, 3, 1, 0, {}), "x");
        // Refused because id 500 was never generated. The test deletes it, since a refused device
        // stays with the caller.
        QVERIFY(!configuration.insertDevice(gateway, stranger, 0));
        delete stranger;
        QVERIFY(!configuration.hasChanges());

        // Inserting at index 2 puts the restored light back between light 0 and light 2. The type
        // query below returns devices in list order, which is why the copy comes out second.
        QVERIFY(configuration.insertDevice(gateway, copy, position));
        QVERIFY(configuration.hasChanges());
        QCOMPARE(configuration.getDeviceById(ids.at(1)), copy);
        QCOMPARE(configuration.devicePosition(ids.at(1)), position);
        QCOMPARE(configuration.getServerForDevice(ids.at(1)), gateway);
        QCOMPARE(copy->observer(), static_cast<BaseObserver*>(&configuration));
        QList<BaseDeviceProperties*> lights;
        configuration.getDevicesByType(lights, BaseDeviceProperties::TypeOnOff, gateway);
        QCOMPARE(lights.size(), 3);
        QCOMPARE(lights.at(1), copy);
        // New ids still never collide with it.
        QVERIFY(configuration.utilities().generateId() != ids.at(1));
        // An unknown id has position -1.
        QCOMPARE(configuration.devicePosition(12345), -1);
    }

    void defaultPages()
    {
        Configuration configuration(true, {});
        // Default pages are created in this fixed order. Each gets the next id, starting at 1, and
        // a cid equal to the integer value of its page type.
        const QList<ConfigPage::PageType> expected{
            ConfigPage::PageTypeScenarios,       ConfigPage::PageTypeLighting,
            ConfigPage::PageTypeAutomation,      ConfigPage::PageTypeThermoregulation,
            ConfigPage::PageTypeLightingSensors, ConfigPage::PageTypeMovementSensors,
            ConfigPage::PageTypeWebServers,      ConfigPage::PageTypeSoundSystem,
            ConfigPage::PageTypeEnergyData,      ConfigPage::PageTypeLoadManagement};
        QCOMPARE(configuration.pages().size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(configuration.pages().at(i).pageType(), expected.at(i));
            QCOMPARE(configuration.pages().at(i).id(), i + 1);
            QCOMPARE(configuration.pages().at(i).cid(), int(expected.at(i)));
        }
        // Building the default pages records no change, and the configuration gets a non-null id.
        QVERIFY(!configuration.hasChanges());
        QVERIFY(!configuration.id().isNull());
        // Calling initializePages again leaves the page count at ten rather than appending a
        // second set.
        configuration.initializePages();
        QCOMPARE(configuration.pages().size(), expected.size());
        QCOMPARE(configuration.pages().first().description(), QStringLiteral("Scenarios"));
        // A page built with the plain integer 5 as its type describes itself as "Unknown".
        QCOMPARE(ConfigPage(1, ConfigPage::PageType(5), 5).description(),
                 QStringLiteral("Unknown"));

        // Ids given at construction are never handed out.
        Configuration used(true, {1, 3});
        // With 1 and 3 taken, the first page skips 1 and gets 2, and the second skips 3 and gets
        // 4.
        QCOMPARE(used.pages().at(0).id(), 2);
        QCOMPARE(used.pages().at(1).id(), 4);
    }

    void factories()
    {
        // empty() has a null id but still holds the ten default pages.
        QScopedPointer<Configuration> empty(Configuration::empty());
        QVERIFY(empty->id().isNull());
        QCOMPARE(empty->pages().size(), 10);
        QScopedPointer<Configuration> test(Configuration::test());
        QCOMPARE(test->id(), QUuid(QStringLiteral("{11111111-1111-1111-1111-111111111111}")));
        // Two increments give version 2.
        test->incrementVersion();
        test->incrementVersion();
        QCOMPARE(test->version(), 2);
        test->resetVersion();
        test->generateNewId();
        // Neither resetVersion nor generateNewId records a change.
        QVERIFY(!test->hasChanges());
    }

    void addingDevices()
    {
        Fixture f;
        BaseDeviceProperties* first = f.add(100, light());
        QVERIFY(first);
        // The first generated id is 1, and the configuration becomes the device's observer.
        QCOMPARE(first->id(), 1);
        QCOMPARE(first->observer(), &f.configuration);
        // An explicit id such as 50 is kept as given.
        QVERIFY(f.add(200, light(50)));
        QVERIFY(f.configuration.hasChanges());
        // One report for each accepted add.
        QCOMPARE(f.counter.count(), 2);

        // The same explicit id twice: the second stays the caller's.
        QScopedPointer<ActuatorDeviceProperties> duplicate(light(50));
        QVERIFY(!f.configuration.addDevice(100, duplicate.data()));
        QCOMPARE(duplicate->observer(), nullptr);

        // An unknown gateway: refused, and the id just generated stays taken.
        QScopedPointer<ActuatorDeviceProperties> orphan(light());
        // Gateway 5 does not exist, so the add is refused. The id was generated before the
        // refusal, though, so the orphan now carries id 2.
        QVERIFY(!f.configuration.addDevice(5, orphan.data()));
        QCOMPARE(orphan->id(), 2);
        // The same object is refused again, this time because its id 2 is already reserved.
        QVERIFY(!f.configuration.addDevice(100, orphan.data()));
        QScopedPointer<ActuatorDeviceProperties> onLight(light());
        // A light's id is not a gateway, so the add is refused.
        QVERIFY(!f.configuration.addDevice(first->id(), onLight.data()));

        QVERIFY(!f.configuration.addDevice(100, nullptr));
        // Refused adds report nothing. The four devices are the two gateways plus the lights with
        // ids 1 and 50.
        QCOMPARE(f.counter.count(), 2);
        QCOMPARE(f.configuration.devices().size(), 4);
        QCOMPARE(f.configuration.getDeviceById(50)->id(), 50);
        QCOMPARE(f.configuration.getDeviceById(7), nullptr);
        // Id 2 is reserved, but no device holds it.
        QVERIFY(!f.configuration.containsDevice(2));
    }

    void webServersAreCopied()
    {
        Fixture f;
        WebServerDeviceProperties server(-1, DeviceNetworkAddress(), true, QStringLiteral("gw"));
        server.setSoundSystemType(Multichannel);
        // Even though a gateway id is passed here, a web server goes in as a new top-level copy,
        // and the stack object is left untouched: its id stays -1 and it gets no observer.
        QVERIFY(f.configuration.addDevice(100, &server));
        BaseDeviceProperties* added = f.configuration.webServers().last();
        QVERIFY(added != &server);
        QCOMPARE(added->description(), QStringLiteral("gw"));
        // The copy carries over the sound system type, which is then looked up by the copy's
        // gateway id.
        QCOMPARE(f.configuration.soundSystemType(added->id()), int(Multichannel));
        QCOMPARE(server.id(), -1);
        QCOMPARE(server.observer(), nullptr);
        // Refused because explicit id 100 is taken.
        QVERIFY(!f.configuration.addDevice(WebServerDeviceProperties(100, {}, false, {})));

        // A web server type on another class cannot be copied as a web server.
        BaseDeviceProperties impostor(-1, Type::TypeWebServer, ADDRESS, QString());
        // Refused because the object has the web server type but is not a
        // WebServerDeviceProperties. The three servers are the fixture's two plus the copy.
        QVERIFY(!f.configuration.addDevice(100, &impostor));
        QCOMPARE(f.configuration.webServers().size(), 3);
    }

    void lookups()
    {
        Fixture f;
        BaseDeviceProperties* a = f.add(100, light());
        BaseDeviceProperties* b = f.add(200, light());
        BaseDeviceProperties* c
            = f.add(100, new ActuatorDeviceProperties(-1, Type::TypeDimmer10, ADDRESS, QString()));
        // A gateway maps to its own id, and an unknown id maps to 0.
        QCOMPARE(f.configuration.getServerForDevice(100), 100);
        QCOMPARE(f.configuration.getServerForDevice(b->id()), 200);
        QCOMPARE(f.configuration.getServerForDevice(999), 0);

        QList<BaseDeviceProperties*> out;
        f.configuration.getServerDevices(out, 100);
        // The result holds only the devices linked to gateway 100, in the order they were added.
        QCOMPARE(idsOf(out), (QList<int>{a->id(), c->id()}));
        out.clear();
        // Web servers are linked to no server: they count as server 0.
        f.configuration.getServerDevices(out, 0);
        QCOMPARE(idsOf(out), (QList<int>{100, 200}));
        out.clear();
        f.configuration.getDevicesByType(out, Type::TypeOnOff, 100);
        QCOMPARE(idsOf(out), QList<int>{a->id()});
        out.clear();
        // Server -1 returns the lighting devices of both gateways: a, b and the dimmer c.
        f.configuration.getDevicesByGroup(out, BaseDeviceProperties::GroupLighting, -1, false);
        QCOMPARE(out.size(), 3);
    }

    // "before": the areas of sources of the other gateway already in the list; the limit is on
    // the whole list, so they count and, on a multichannel gateway, lose areas above 4 too.
    void soundSourceLimits_data()
    {
        // Worked row: "far sources" lists areas 6, 1 and 5 from gateway 200, then adds areas 1 and
        // 2 on multichannel gateway 100. With the limit on, areas 6 and 5 are dropped, leaving 1,
        // 1, 2.
        QTest::addColumn<int>("system");
        QTest::addColumn<int>("sources");
        QTest::addColumn<bool>("limit");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("areas");
        const QList<int> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // The system column is cast to SoundSystemType; 1 is used for multichannel rows and 0 for
        // monochannel ones. Six sources capped at 4 give areas 1 to 4.
        QTest::newRow("multichannel") << 1 << 6 << true << QList<int>() << QList<int>{1, 2, 3, 4};
        QTest::newRow("multichannel, no limit")
            << 1 << 6 << false << QList<int>() << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("monochannel") << 0 << 10 << true << QList<int>() << ten.mid(0, 8);
        // The ten areas already listed fill the limit of 8, so none of gateway 100's three sources
        // fit.
        QTest::newRow("monochannel, ten already listed") << 0 << 3 << true << ten << ten.mid(0, 8);
        QTest::newRow("monochannel, ten already listed, no limit")
            << 0 << 3 << false << ten << ten + QList<int>{1, 2, 3};
        QTest::newRow("multichannel, far sources already listed")
            << 1 << 2 << true << QList<int>{6, 1, 5} << QList<int>{1, 1, 2};
        QTest::newRow("multichannel, four already listed")
            << 1 << 2 << true << QList<int>{1, 2, 3, 4} << QList<int>{1, 2, 3, 4};
    }

    void soundSourceLimits()
    {
        QFETCH(int, system);
        QFETCH(int, sources);
        QFETCH(bool, limit);
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, areas);
        Fixture f;
        // Only gateway 100 gets the type under test; the sources listed beforehand hang on gateway
        // 200.
        f.configuration.setSoundSystemType(SoundSystemType(system), 100);
        QList<BaseDeviceProperties*> out;
        // out is filled before the query, and getDevicesByGroup appends to it. This is what lets
        // the earlier entries count toward the limit.
        for (int area : before)
            out << f.add(200, source(area));
        for (int area = 1; area <= sources; ++area)
            QVERIFY(f.add(100, source(area)));
        f.configuration.getDevicesByGroup(out, BaseDeviceProperties::GroupSoundSources, 100, limit);
        QList<int> found;
        for (const BaseDeviceProperties* device : qAsConst(out))
            found << device->address().areaId();
        QCOMPARE(found, areas);
        // The cap reported for each system matches the row lengths: 4 for multichannel and 8 for
        // monochannel.
        QCOMPARE(f.configuration.maxSoundSourcesCount(100), system ? 4 : 8);
    }

    void sanitizeDropsUnreachableSources()
    {
        Fixture f;
        for (int area = 1; area <= 6; ++area) {
            // Each gateway gets sources in areas 1 to 6.
            QVERIFY(f.add(100, source(area)));
            QVERIFY(f.add(200, source(area)));
        }
        f.configuration.setSoundSystemType(Multichannel, 100);
        // Once gateway 100 is multichannel, sanitize removes its sources in areas 5 and 6, which
        // is why the query without a limit finds 4. Gateway 200 keeps all 6.
        f.configuration.sanitize();
        QList<BaseDeviceProperties*> out;
        f.configuration.getDevicesByGroup(out, BaseDeviceProperties::GroupSoundSources, 100, false);
        QCOMPARE(out.size(), 4);
        out.clear();
        f.configuration.getDevicesByGroup(out, BaseDeviceProperties::GroupSoundSources, 200, false);
        QCOMPARE(out.size(), 6);
    }

    void removal()
    {
        Fixture f;
        const int a = f.add(100, light())->id();
        const int b = f.add(100, light())->id();
        const int c = f.add(200, light())->id();
        f.counter.clear();
        // An unknown id is refused, and so is removeWebServer given a light. Neither reports
        // anything.
        QVERIFY(!f.configuration.removeDevice(999));
        QVERIFY(!f.configuration.removeWebServer(a));
        QCOMPARE(f.counter.count(), 0);

        // Removing gateway 100 also removes both of its lights; the count of 3 covers these three
        // removals.
        QVERIFY(f.configuration.removeDevice(100));
        QVERIFY(!f.configuration.containsDevice(100));
        QVERIFY(!f.configuration.containsDevice(a));
        QVERIFY(!f.configuration.containsDevice(b));
        // A removed device maps to server 0.
        QCOMPARE(f.configuration.getServerForDevice(a), 0);
        QCOMPARE(f.counter.count(), 3);
        QCOMPARE(idsOf(f.configuration.devices()), (QList<int>{200, c}));

        // Removing the last gateway also takes its light c, leaving the list empty.
        QVERIFY(f.configuration.removeWebServer(200));
        QVERIFY(f.configuration.devices().isEmpty());
    }

    void move()
    {
        Fixture f;
        const int a = f.add(100, light())->id();
        const int b = f.add(100, light())->id();
        // An unknown target is refused.
        QVERIFY(!f.configuration.moveDevice(a, 999));
        // The list was [100, 200, a, b]. Device b takes the index its target had, 0, giving [b,
        // 100, 200, a].
        QVERIFY(f.configuration.moveDevice(b, 100));
        QCOMPARE(idsOf(f.configuration.devices()), (QList<int>{b, 100, 200, a}));
        // The target a is at index 3. Taking b out and putting it at index 3 gives [100, 200, a,
        // b].
        QVERIFY(f.configuration.moveDevice(b, a));
        QCOMPARE(idsOf(f.configuration.devices()), (QList<int>{100, 200, a, b}));
        // Two adds plus two moves give 4 reports.
        QCOMPARE(f.counter.count(), 4);
    }

    void changeReports()
    {
        Fixture f;
        // Nothing has changed, so clearing reports nothing.
        f.configuration.clearChanges();
        QCOMPARE(f.counter.count(), 0);
        // setChanged reports on every call, including repeats.
        f.configuration.setChanged();
        f.configuration.setChanged();
        QCOMPARE(f.counter.count(), 2);
        f.configuration.clearChanges();
        // Clearing after changes sends one more report.
        QCOMPARE(f.counter.count(), 3);
        QVERIFY(!f.configuration.hasChanges());

        // Each effective edit inside reaches the observer once; refused ones never.
        BaseDeviceProperties* device = f.add(100, light());
        f.counter.clear();
        // The first description change reports once; repeating the same text reports nothing.
        device->setDescription(QStringLiteral("hall"));
        device->setDescription(QStringLiteral("hall"));
        device->setDeviceType(Type::TypeUpDown);
        f.configuration.guiProperties().setSkin(QStringLiteral("dark"));
        f.configuration.guiProperties().setHideLabelsTimeout(-5);
        f.configuration.guiProperties().setPosition(QPoint(3, 4));
        // The three GUI calls add no report, so the count of 2 is the description change plus the
        // type change.
        QCOMPARE(f.counter.count(), 2);
        QVERIFY(f.configuration.hasChanges());
        // Every report names the configuration as its source, including those that start on the
        // device.
        for (const ChangeCounter::Report& report : qAsConst(f.counter.reports))
            QCOMPARE(report.source, &f.configuration);
    }

    // Commands get configuration-wide ids when their device is added and when added later.
    void thermoregulationCommandIds()
    {
        Fixture f;
        auto* ac = new ThermoregulationDeviceProperties(-1, Type::TypeAirConditioningBasic, ADDRESS,
                                                        QString());
        ac->addCommand(new ThermoregulationCommandProperties(ADDRESS, QStringLiteral("Fan"), -1));
        // Before the device is added, a command holds an id below -1.
        QVERIFY(ac->commands().first()->id() < -1);
        QVERIFY(f.add(100, ac));
        // On add, ids are handed out in this order: the device (1), its off command (2), then its
        // commands (3).
        QCOMPARE(ac->id(), 1);
        QCOMPARE(ac->offCommand().id(), 2);
        QCOMPARE(ac->commands().first()->id(), 3);

        f.counter.clear();
        ac->addCommand(new ThermoregulationCommandProperties(ADDRESS, QStringLiteral("Dry"), -1));
        // A command added later gets the next id, 4, and one report; editing it gives another
        // report.
        QCOMPARE(ac->commands().last()->id(), 4);
        QCOMPARE(f.counter.count(), 1);
        ac->commands().last()->setDescription(QStringLiteral("Dry high"));
        QCOMPARE(f.counter.count(), 2);
    }

    void takenCommandIdsAreReplaced()
    {
        QStringList warnings;
        Velmar::Log::Logger::setLineHandler(
            [&warnings](Velmar::Log::Logger::Severity severity, const QString& text) {
                if (severity == Velmar::Log::Logger::Warning)
                    warnings << text;
            });
        Fixture f;
        // Id 7 is now taken by a light.
        f.add(100, light(7));
        auto* ac = new ThermoregulationDeviceProperties(-1, Type::TypeAirConditioningBasic, ADDRESS,
                                                        QString());
        // The off command claims the light's id 7, and its command claims 100, gateway 100's id.
        // Both must be replaced on add, each with a warning, off command first.
        ac->offCommand().setId(7);
        ac->addCommand(new ThermoregulationCommandProperties(ADDRESS, QString(), -1));
        ac->commands().first()->setId(100);
        QVERIFY(f.add(200, ac));
        Velmar::Log::Logger::setLineHandler(nullptr);
        QVERIFY(ac->offCommand().id() != 7);
        QVERIFY(ac->commands().first()->id() != 100);
        QCOMPARE(warnings.size(), 2);
        QVERIFY(
            warnings.at(0).endsWith(QLatin1String("Trying to insert offCommand with existing id")));
        QVERIFY(warnings.at(1).endsWith(
            QLatin1String("Trying to insert AC basic command with existing id")));
    }

    void errorRegistry()
    {
        // The error registry is static and outlives each Configuration, so it is emptied before
        // and after use.
        Configuration::clearDevicesErrors();
        Configuration::addDeviceWithError(7, 2);
        // Adding the same device and error pair twice keeps one entry.
        Configuration::addDeviceWithError(7, 2);
        QCOMPARE(Configuration::deviceErrors(7), QList<int>{2});
        Configuration::addDevicesWithError({7, 8}, 3);
        QCOMPARE(Configuration::deviceErrors(7).size(), 2);
        // A device is listed once per error, so 7 appears twice. The list is sorted because its
        // order is not checked.
        QList<int> ids = Configuration::devicesWithErrors();
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids, (QList<int>{7, 7, 8}));
        Configuration::clearDevicesErrors();
        QVERIFY(Configuration::devicesWithErrors().isEmpty());
    }

    void filePaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        // Only an existing regular file with the lowercase .wdprj extension is valid.
        QTest::newRow("project") << "plant.wdprj" << true;
        QTest::newRow("upper-case extension") << "plant.WDPRJ" << false;
        QTest::newRow("other extension") << "plant.zip" << false;
        QTest::newRow("missing") << "" << false;
        // A directory with the right extension is invalid.
        QTest::newRow("folder") << "folder.wdprj" << false;
    }

    void filePaths()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char* file : {"plant.wdprj", "plant.WDPRJ", "plant.zip"}) {
            QFile out(dir.filePath(QLatin1String(file)));
            QVERIFY(out.open(QIODevice::WriteOnly));
        }
        // A folder named like a project file, for the "folder" row.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.wdprj")));
        QString path
            = name.isEmpty() ? dir.filePath(QStringLiteral("gone.wdprj")) : dir.filePath(name);
        QCOMPARE(Configuration::isFilePathValid(path), valid);
        // isFilePathValid takes the path by non-const reference and can rewrite it (see
        // linksAreFollowed), so an lvalue is needed even for the empty case.
        QString empty;
        QVERIFY(!Configuration::isFilePathValid(empty));
    }

    void linksAreFollowed()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("plant.wdprj"));
        QFile out(target);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.close();
        const QString link = dir.filePath(QStringLiteral("link.wdprj"));
        // QFile::link creates a symbolic link to the target.
        QVERIFY(QFile::link(target, link));
        QString path = link;
        QVERIFY(Configuration::isFilePathValid(path));
        // The link is followed, and the path is rewritten to the target's path.
        QCOMPARE(path, target);
    }

    void unreadableFilesGiveNoConfiguration()
    {
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("plant.wdprj"));
        QString error;
        // A missing file gives no configuration, and the error text names the file.
        QCOMPARE(Configuration::fromFile(path, &error), nullptr);
        QVERIFY(error.contains(QLatin1String("plant.wdprj")));
        QVERIFY(!Configuration::isFileValid(path, &error));
    }

    void guiProperties()
    {
        Configuration configuration(false);
        GuiProperties& gui = configuration.guiProperties();
        QCOMPARE(gui.language(), QStringLiteral("en_US"));
        QCOMPARE(gui.dimension(), 50);
        QCOMPARE(gui.transparency(), 0);
        QCOMPARE(gui.goHomepageTimeout(), 30);
        QCOMPARE(gui.hideLabelsTimeout(), 10);
        QCOMPARE(gui.temperatureUnitMark(), QStringLiteral("C"));
        QCOMPARE(gui.lastDefConfigVersion(), -1);
        QCOMPARE(gui.userConfDialogSize(), QSize(-1, -1));
        QCOMPARE(gui.carouselScale(ConfigPage::PageTypeLighting), 0.5);

        ChangeCounter counter;
        configuration.setObserver(&counter);
        // Dimension ends at 100 and transparency stays 0 after -3; the three calls together add
        // three reports.
        gui.setDimension(150);
        gui.setDimension(100);
        QCOMPARE(gui.dimension(), 100);
        gui.setTransparency(-3);
        QCOMPARE(gui.transparency(), 0);
        QCOMPARE(counter.count(), 3);
        // The unit ends as Fahrenheit, shown as "F".
        gui.setTemperatureUnit(QStringLiteral("x"));
        gui.setTemperatureUnit(GuiProperties::TemperatureUnitFahrenheit);
        QCOMPARE(gui.temperatureUnitMark(), QStringLiteral("F"));
        gui.setGoHomepageTimeout(-1);
        gui.setGoHomepageTimeout(-2);
        // Timeout -1 is accepted; a later -2 leaves it at -1. These four calls add two reports.
        QCOMPARE(gui.goHomepageTimeout(), -1);
        QCOMPARE(counter.count(), 5);

        gui.setInstallConfigFileName(QStringLiteral("a.wdprj"));
        gui.setTempConfigFileName(QStringLiteral("tmp.wdprj"));
        // A temporary file name takes precedence as the current file.
        QCOMPARE(gui.currentFileName(), QStringLiteral("tmp.wdprj"));
        gui.setInstallConfigFileName(QStringLiteral("a.wdprj"));
        // Setting the same install name again keeps the temporary one current; a different install
        // name becomes current.
        QCOMPARE(gui.currentFileName(), QStringLiteral("tmp.wdprj"));
        gui.setInstallConfigFileName(QStringLiteral("b.wdprj"));
        QCOMPARE(gui.currentFileName(), QStringLiteral("b.wdprj"));
        // File name changes report nothing.
        QCOMPARE(counter.count(), 5);

        // Assigning settings read elsewhere keeps the configuration observing them.
        GuiProperties read(QStringLiteral("it_IT"), 20, 10, 5, 5, QString(),
                           GuiProperties::TemperatureUnitCelsius, QString());
        read.setPosition(QPoint(9, 9));
        QVERIFY(read != gui);
        // Assignment copies the values but keeps this object's observer, and reports once.
        gui = read;
        QCOMPARE(gui, read);
        QCOMPARE(gui.observer(), &configuration);
        QCOMPARE(counter.count(), 6);
        // A copy-constructed object has no observer.
        GuiProperties moved = read;
        moved.setPosition(QPoint());
        moved.setCarouselScale(ConfigPage::PageTypeLighting, 0.8);
        // Position and carousel scale are left out of equality: the copy still equals read after
        // changing both.
        QCOMPARE(moved, read);
        QCOMPARE(moved.observer(), nullptr);
    }
};

// Generates a main that runs the test class without a GUI application. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(tst_Configuration)
#include "tst_configuration.moc"
