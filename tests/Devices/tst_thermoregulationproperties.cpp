// SPDX-License-Identifier: BSD-3-Clause
#include <Devices/ThermoregulationDeviceProperties.h>

#include "Devices/ChangeCounter.h"

#include <Log/Logger.h>

#include <QTest>

using namespace Velmar::Devices;
using Type = BaseDeviceProperties::DeviceType;
using Velmar::Utilities::Devices::DeviceEnums;

namespace {

// Device address shared by the devices here; the off command does not copy it, as defaults shows.
const DeviceAddress ADDRESS(1, 2, 3, 1, 0, {});

// Returns a new heap command; a device that accepts it through addCommand holds it from then on,
// and refusedCommands shows one pointer may be held only once.
ThermoregulationCommandProperties* command(int id, const QString& description = QString())
{
    return new ThermoregulationCommandProperties(DeviceAddress(3, -1, -1, -1, 0, {}), description,
                                                 id);
}

} // namespace

class tst_ThermoregulationProperties : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        ThermoregulationDeviceProperties zone(1, Type::TypeZone99, ADDRESS, QString());
        QCOMPARE(zone.minTemperature(), 16.0);
        QCOMPARE(zone.maxTemperature(), 30.0);
        QCOMPARE(zone.step(), 0.5);
        QVERIFY(zone.showOffCommand());
        QVERIFY(!zone.hasFancoil());
        QCOMPARE(zone.airConditioningModes(),
                 QList<DeviceEnums::AirConditionerMode>{DeviceEnums::AirConditionerModeOff});
        QVERIFY(zone.fanSettings().isEmpty());
        // The built-in off command has id -1 and an address that keeps only the first value of the
        // device address, with -1 in the next three.
        QCOMPARE(zone.offCommand().id(), -1);
        QCOMPARE(zone.offCommand().description(), QStringLiteral("Off Command"));
        QCOMPARE(zone.offCommand().address(), DeviceAddress(1, -1, -1, -1, 0, {}));
    }

    void rangeAndStep_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::addColumn<int>("reports");
        // Limits outside 16 to 30 leave the value where it was and report nothing; each bound
        // itself is accepted, so min and max may meet.
        QTest::newRow("min below range") << "min" << 15.9 << 16.0 << 0;
        QTest::newRow("min at the top") << "min" << 30.0 << 30.0 << 1;
        QTest::newRow("min unchanged") << "min" << 16.0 << 16.0 << 0;
        QTest::newRow("max above range") << "max" << 30.5 << 30.0 << 0;
        QTest::newRow("max at the bottom") << "max" << 16.0 << 16.0 << 1;
        // 0.75 is refused and the step stays 0.5, while 1 is accepted; setting a value already
        // held reports nothing.
        QTest::newRow("step 0.75") << "step" << 0.75 << 0.5 << 0;
        QTest::newRow("step 1") << "step" << 1.0 << 1.0 << 1;
        QTest::newRow("step 0.5 unchanged") << "step" << 0.5 << 0.5 << 0;
    }

    void rangeAndStep()
    {
        QFETCH(QString, setter);
        QFETCH(double, value);
        QFETCH(double, expected);
        QFETCH(int, reports);
        // A fresh device for each row, so rows cannot affect each other.
        ThermoregulationDeviceProperties ac(1, Type::TypeAirConditioningAdvanced, ADDRESS,
                                            QString());
        ChangeCounter counter;
        ac.setObserver(&counter);
        if (setter == QLatin1String("min")) {
            ac.setMinTemperature(value);
            QCOMPARE(ac.minTemperature(), expected);
        } else if (setter == QLatin1String("max")) {
            ac.setMaxTemperature(value);
            QCOMPARE(ac.maxTemperature(), expected);
        } else {
            ac.setStep(value);
            QCOMPARE(ac.step(), expected);
        }
        QCOMPARE(counter.count(), reports);
    }

    void modesAndFanSettings()
    {
        ThermoregulationDeviceProperties ac(1, Type::TypeAirConditioningAdvanced, ADDRESS,
                                            QString());
        ChangeCounter counter;
        ac.setObserver(&counter);

        // Off cannot be cleared: the call leaves it set and sends no report.
        ac.setAirConditioningMode(DeviceEnums::AirConditionerModeOff, false);
        QVERIFY(ac.airConditioningMode(DeviceEnums::AirConditionerModeOff));
        QCOMPARE(counter.count(), 0);

        ac.setAirConditioningMode(DeviceEnums::AirConditionerModeCooling, true);
        ac.setAirConditioningMode(DeviceEnums::AirConditionerModeCooling, true);
        // Adding Cooling twice keeps a single entry.
        QCOMPARE(ac.airConditioningModes().count(DeviceEnums::AirConditionerModeCooling), 1);
        ac.setAirConditioningMode(DeviceEnums::AirConditionerModeCooling, false);
        QVERIFY(!ac.airConditioningMode(DeviceEnums::AirConditionerModeCooling));
        // Every call that reaches the list reports, also when nothing changed.
        QCOMPARE(counter.count(), 3);

        ac.setFanSetting(DeviceEnums::AirConditionerSpeedAutomatic, true);
        QVERIFY(ac.fanSetting(DeviceEnums::AirConditionerSpeedAutomatic));
        // Clearing the whole list with an empty set removes the automatic speed and reports once,
        // making five.
        ac.setFanSettings({});
        QVERIFY(!ac.fanSetting(DeviceEnums::AirConditionerSpeedAutomatic));
        QCOMPARE(counter.count(), 5);

        // No swings exist until swing presence is enabled, which fills in two of them.
        QVERIFY(ac.airConditionerSwings().isEmpty());
        ac.setSwingPresence(true);
        QVERIFY(ac.airConditionerSwing(DeviceEnums::AirConditionerSwing(7)));
        QCOMPARE(ac.airConditionerSwings().size(), 2);
    }

    void showOffCommandAlwaysReports()
    {
        ThermoregulationDeviceProperties ac(1, Type::TypeAirConditioningBasic, ADDRESS, QString());
        ChangeCounter counter;
        ac.setObserver(&counter);
        // setShowOffCommand reports even without a change, while setHasFancoil(false) on this
        // device reports nothing, leaving one report.
        ac.setShowOffCommand(true);
        ac.setHasFancoil(false);
        QCOMPARE(counter.count(), 1);
    }

    void commandIds()
    {
        ThermoregulationDeviceProperties ac(1, Type::TypeAirConditioningBasic, ADDRESS, QString());
        ChangeCounter counter;
        ac.setObserver(&counter);

        // A fresh positive id is kept; the same id again, or no id, gets a new negative one.
        const int freeId = 1000000 + int(QCoreApplication::applicationPid() % 1000);
        QVERIFY(ac.addCommand(command(freeId)));
        QVERIFY(ac.addCommand(command(freeId)));
        QVERIFY(ac.addCommand(command(-1)));
        const QList<ThermoregulationCommandProperties*> commands = ac.commands();
        QCOMPARE(commands.size(), 3);
        QCOMPARE(commands.at(0)->id(), freeId);
        // Generated ids are below -1, and each is lower than the one before.
        QVERIFY(commands.at(1)->id() < -1);
        QVERIFY(commands.at(2)->id() < commands.at(1)->id());
        QCOMPARE(counter.count(ChangeTypeCommands), 3);
        QCOMPARE(ac.getCommand(freeId), commands.at(0));
        // An unknown id gives nullptr rather than failing.
        QCOMPARE(ac.getCommand(12345678), nullptr);

        // The process never forgets an id: a new device cannot reuse it.
        ThermoregulationDeviceProperties other(2, Type::TypeAirConditioningBasic, ADDRESS,
                                               QString());
        // registerId returns false for an id already in the process-wide registry, so the other
        // device's command is renumbered.
        QVERIFY(!ThermoregulationDeviceProperties::registerId(freeId));
        other.addCommand(command(freeId));
        QVERIFY(other.commands().first()->id() < -1);

        // generateId registers what it returns, so registering it again fails.
        const int generated = ThermoregulationDeviceProperties::generateId();
        QVERIFY(generated < -1);
        QVERIFY(!ThermoregulationDeviceProperties::registerId(generated));
    }

    void removeCommandAlwaysReports()
    {
        ThermoregulationDeviceProperties ac(1, Type::TypeAirConditioningBasic, ADDRESS, QString());
        ac.addCommand(command(-1));
        const int id = ac.commands().first()->id();
        ChangeCounter counter;
        ac.setObserver(&counter);
        // Removing an id no command has still reports, so two calls give two reports though only
        // one removed anything.
        ac.removeCommand(id + 1000);
        QCOMPARE(ac.commands().size(), 1);
        ac.removeCommand(id);
        QVERIFY(ac.commands().isEmpty());
        QCOMPARE(counter.count(ChangeTypeCommands), 2);
    }

    void refusedCommands()
    {
        QStringList lines;
        // The handler captures error lines only; it is removed before any assertion, because a
        // failing check returns early and would otherwise leave the handler referring to lines
        // after it is gone.
        Velmar::Log::Logger::setLineHandler(
            [&lines](Velmar::Log::Logger::Severity severity, const QString& text) {
                if (severity == Velmar::Log::Logger::Error)
                    lines << text;
            });
        ThermoregulationDeviceProperties ac(1, Type::TypeAirConditioningBasic, ADDRESS, QString());
        ChangeCounter counter;
        ac.setObserver(&counter);
        QVERIFY(!ac.addCommand(nullptr));
        Velmar::Log::Logger::setLineHandler(nullptr);
        // Exactly one error line names addCommand and ends with the null-command message.
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().contains(QLatin1String("addCommand")));
        QVERIFY(lines.first().endsWith(QLatin1String(": trying to add NULL command")));

        // Held twice, one command would be deleted twice.
        ThermoregulationCommandProperties* once = command(-1);
        QVERIFY(ac.addCommand(once));
        QVERIFY(!ac.addCommand(once));
        QCOMPARE(ac.commands().size(), 1);
        // Only the accepted add reports; the null and the repeated pointer do not.
        QCOMPARE(counter.count(), 1);
    }

    // Edits of the off command and of each command are edits of the device.
    void commandEditsReachTheObserver()
    {
        ThermoregulationDeviceProperties ac(1, Type::TypeAirConditioningBasic, ADDRESS, QString());
        ac.addCommand(command(-1, QStringLiteral("Fan")));
        ChangeCounter counter;
        ac.setObserver(&counter);
        // Editing the off command reports once; the description Fan equals the current one, so
        // that call reports nothing.
        ac.offCommand().setDescription(QStringLiteral("Stop"));
        ac.commands().first()->setDescription(QStringLiteral("Fan"));
        QCOMPARE(counter.count(), 1);
        ac.commands().first()->setDescription(QStringLiteral("Fan high"));
        ac.commands().first()->setAddress(DeviceAddress(4, -1, -1, -1, 0, {}));
        QCOMPARE(counter.count(), 3);
        // A command added after the observer is attached is wired to it too: its edit is the
        // fourth property report, beside the single commands report for adding it.
        ac.addCommand(command(-1));
        ac.commands().last()->setDescription(QStringLiteral("Dry"));
        QCOMPARE(counter.count(ChangeTypeCommands), 1);
        QCOMPARE(counter.count(ChangeTypeProperty), 4);
    }

    // A copy holds its own commands: the original may drop its own without harm to the copy.
    void copiesOwnTheirCommands()
    {
        auto* original = new ThermoregulationDeviceProperties(1, Type::TypeAirConditioningBasic,
                                                              ADDRESS, QString());
        original->addCommand(command(-1, QStringLiteral("Fan")));
        const int id = original->commands().first()->id();
        // Copy construction clones each command, so removing and deleting the original's command
        // leaves the copy's own one with the same id and description.
        ThermoregulationDeviceProperties copy(*original);
        original->removeCommand(id);
        delete original;
        QCOMPARE(copy.commands().size(), 1);
        QCOMPARE(copy.commands().first()->id(), id);
        QCOMPARE(copy.commands().first()->description(), QStringLiteral("Fan"));

        ThermoregulationDeviceProperties assigned(2, Type::TypeZone99, ADDRESS, QString());
        assigned.addCommand(command(-1));
        // Assignment drops the target's command and clones the source's; self-assignment leaves
        // the list intact, and the clone is a different object from the copy's.
        assigned = copy;
        assigned = assigned;
        QCOMPARE(assigned.commands().size(), 1);
        QVERIFY(assigned.commands().first() != copy.commands().first());
        // The type comes across too, replacing the zone type.
        QCOMPARE(assigned.deviceType(), Type::TypeAirConditioningBasic);
    }
};

QTEST_GUILESS_MAIN(tst_ThermoregulationProperties)
#include "tst_thermoregulationproperties.moc"
