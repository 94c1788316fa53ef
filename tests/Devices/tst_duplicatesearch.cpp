// SPDX-License-Identifier: BSD-3-Clause
#include "ValidationFixture.h"

#include <Devices/Validation/AutomationAddressValidator.h>
#include <Devices/Validation/BaseWebServerValidator.h>
#include <Devices/Validation/EnergyAddressValidator.h>
#include <Devices/Validation/IpAddressValidator.h>
#include <Devices/Validation/LightingAddressValidator.h>
#include <Devices/Validation/ThermoAddressValidator.h>
#include <Devices/Validation/UcAddressValidator.h>
#include <Devices/Validation/WarningAirConditioningBasicAddr.h>
#include <Devices/Validation/WarningAmplifierAddr.h>
#include <Devices/Validation/WarningEnergyAddr.h>
#include <Devices/Validation/WarningLightingAddr.h>
#include <Devices/Validation/WarningLoadItemAddr.h>
#include <Devices/Validation/WarningScenarioAddr.h>
#include <Devices/Validation/WarningScenarioPLUSAddr.h>
#include <Devices/Validation/WarningSensorAddr.h>
#include <Devices/Validation/WarningShutterAddr.h>
#include <Devices/Validation/WarningThermoAddr.h>
#include <Devices/Validation/WarningThermoExternalAddr.h>

#include <QRandomGenerator>
#include <QTest>

#include <functional>
#include <memory>

using namespace ValidationFixture;

// The duplicate search, exactly as the rules of the project check state it: every device with
// every later one, a list of reported devices, and the groups in the order they are found. The
// validators' own search must give the same groups without comparing every pair.

namespace {

using Devices = QList<BaseDeviceProperties*>;
using Rule = std::function<bool(const BaseDeviceProperties*, const BaseDeviceProperties*)>;
using Factory = std::function<BaseDeviceProperties*(QRandomGenerator&)>;

// Reference search in quadratic time. Each device that is not yet in a reported group becomes an
// anchor and is compared with every later device, and the anchor leads its group. A group joins
// the done list only at the start of the next pass, so its members are never anchors again, though
// they can still match a later anchor. For three equal devices d1, d2, d3 the result is one group
// [d1,d2,d3], and d2 is skipped. With fewer than two devices the loop does not run and no groups
// come back.
QList<Devices> referenceSearch(const Devices& devices, const Rule& same)
{
    QList<Devices> groups;
    Devices group;
    Devices done;
    for (int k = 1; k < devices.size(); ++k) {
        if (!group.isEmpty()) {
            done.append(group);
            group.clear();
        }
        BaseDeviceProperties* a = devices.at(k - 1);
        if (done.contains(a))
            continue;
        for (int j = k; j < devices.size(); ++j) {
            if (same(a, devices.at(j))) {
                if (!group.contains(a))
                    group.append(a);
                group.append(devices.at(j));
            }
        }
        if (!group.isEmpty())
            groups.append(group);
    }
    return groups;
}

// Area, point and level must match, and the interface counts only when the level is not 3. Two
// devices at level 3 with interfaces 1 and 2 are equal, while the same two at level 4 are not.
bool fullEqual(const BaseDeviceProperties* a, const BaseDeviceProperties* b)
{
    const DeviceAddress& x = a->address();
    const DeviceAddress& y = b->address();
    return x.areaId() == y.areaId() && x.pointId() == y.pointId() && x.level() == y.level()
           && (x.level() == 3 || x.interface() == y.interface());
}

bool sameArea(const BaseDeviceProperties* a, const BaseDeviceProperties* b)
{
    return a->address().areaId() == b->address().areaId();
}

bool sameAreaAndPoint(const BaseDeviceProperties* a, const BaseDeviceProperties* b)
{
    return sameArea(a, b) && a->address().pointId() == b->address().pointId();
}

bool isOnOff(const BaseDeviceProperties* device)
{
    return device->deviceType() == T::TypeOnOff;
}

// Meters give their energy type and every other device gives 0, so all non-meters fall into one
// family.
int family(const BaseDeviceProperties* device)
{
    const auto* meter = dynamic_cast<const EnergyDeviceProperties*>(device);
    return meter ? meter->energyType() : 0;
}

// Returns the scenario only when the type is TypeScenario, and null otherwise, so non-scenarios
// never take part in the number check.
const ScenarioDeviceProperties* numbered(const BaseDeviceProperties* device)
{
    return device->deviceType() == T::TypeScenario
               ? dynamic_cast<const ScenarioDeviceProperties*>(device)
               : nullptr;
}

bool special(int area)
{
    return area == DeviceAddress::ADDRESS_GR || area == DeviceAddress::ADDRESS_GEN
           || area == DeviceAddress::ADDRESS_AMB;
}

// Two scenarios with different numbers never match. At one of the special areas, devices of
// different groups do not match either. Only a's area is tested, which is enough because
// fullEqual() then demands equal areas.
bool sameAutomationAddress(const BaseDeviceProperties* a, const BaseDeviceProperties* b)
{
    if (numbered(a) && numbered(b)
        && numbered(a)->scenarioNumber() != numbered(b)->scenarioNumber())
        return false;
    if (special(a->address().areaId()) && a->deviceGroup() != b->deviceGroup())
        return false;
    return fullEqual(a, b);
}

// Few values per part, so that collisions of every kind are frequent.
int pick(QRandomGenerator& random, const QList<int>& values)
{
    // Draws a uniformly random index, so each listed value is equally likely.
    return values.at(random.bounded(values.size()));
}

// The narrow half draws each part from at most two values, so exact matches, and the level-3 case
// that ignores the interface, recur often. The wide half adds point values such as -1 and level 0,
// so invalid addresses appear as well.
DeviceAddress randomAddress(QRandomGenerator& random)
{
    // Half of the addresses come from a handful, so that large groups form as well.
    if (random.bounded(2))
        return DeviceAddress(pick(random, {1, DeviceAddress::ADDRESS_GR}), 1, pick(random, {3, 4}),
                             pick(random, {1, 2}), 0, {});
    return DeviceAddress(
        pick(random, {0, 1, 2, DeviceAddress::ADDRESS_GR, DeviceAddress::ADDRESS_GEN}),
        pick(random, {-1, 0, 1, 2}), pick(random, {0, 3, 4}), pick(random, {0, 1, 2}), 0, {});
}

BaseDeviceProperties* anyLight(QRandomGenerator& random)
{
    return light(T::DeviceType(pick(random, {T::TypeOnOff, T::TypeDimmer10, T::TypeDimmer100})),
                 randomAddress(random));
}

// Five kinds with equal odds. Mixing device groups lets the automation rule meet both same-group
// and cross-group pairs.
BaseDeviceProperties* anyAutomationDevice(QRandomGenerator& random)
{
    switch (random.bounded(5)) {
    case 0:
        return anyLight(random);
    case 1:
        return sensor(randomAddress(random));
    case 2:
        return shutter(randomAddress(random));
    case 3:
        return scenario(pick(random, {1, 2, 3}), randomAddress(random));
    default:
        return thermo(T::TypeAirConditioningBasic, randomAddress(random));
    }
}

BaseDeviceProperties* anyThermo(QRandomGenerator& random)
{
    return thermo(
        T::DeviceType(pick(random, {T::TypeZone4, T::TypeZone99, T::TypeNotControlledProbe,
                                    T::TypeAirConditioningAdvanced})),
        randomAddress(random));
}

// Picks one of five meter types, with a second argument drawn from three values.
BaseDeviceProperties* anyMeter(QRandomGenerator& random)
{
    return meter(T::DeviceType(pick(random, {T::TypeElectricity, T::TypeWater, T::TypeGas,
                                             T::TypeDomesticHotWater, T::TypeHeatingCooling})),
                 pick(random, {0, 1, 2}));
}

// A validator of a class of its own that keeps its parent's rule: it gets no key, so it is
// searched pair by pair, through haveSameAddress() alone.
template <typename Validator> class PairByPair : public Validator
{
public:
    bool haveSameAddress(const BaseDeviceProperties* a,
                         const BaseDeviceProperties* b) const override
    {
        // Counted before delegating, so the test can later prove that this twin was really asked
        // about pairs.
        ++calls;
        return Validator::haveSameAddress(a, b);
    }

    // This is mutable because haveSameAddress() is const.
    mutable int calls = 0;
};

// The validator under test and its reference rule, where a null rule means the automation rule is
// built per round. It also holds the device factory and the pair-by-pair twin with a reader for
// that twin's call count.
struct Case
{
    std::shared_ptr<BaseAddressValidator> validator;
    Rule rule;
    Factory factory;
    std::shared_ptr<BaseAddressValidator> pairByPair;
    std::function<int()> pairCalls;
};

template <typename Validator> Case makeCase(Rule rule, Factory factory)
{
    // The reader lambda captures the shared twin, which keeps it alive and readable after the Case
    // is copied into the test data.
    auto twin = std::make_shared<PairByPair<Validator>>();
    return Case{std::make_shared<Validator>(), std::move(rule), std::move(factory), twin,
                [twin] { return twin->calls; }};
}

// Renders groups as, for example, "[[1,3],[2,5]]". Comparing these texts checks both group
// membership and order.
QString idsText(const QList<Devices>& groups)
{
    QStringList texts;
    for (const Devices& group : groups) {
        QStringList ids;
        for (const BaseDeviceProperties* device : group)
            ids << QString::number(device->id());
        texts << QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Used only in failure messages, to show every address part of a mismatching pair.
QString addressText(const BaseDeviceProperties* device)
{
    const DeviceAddress& address = device->address();
    return QStringLiteral("%1 (type %2, area %3, point %4, level %5, interface %6)")
        .arg(device->id())
        .arg(device->deviceType())
        .arg(address.areaId())
        .arg(address.pointId())
        .arg(address.level())
        .arg(address.interface());
}

// A rule of a subclass, with the project it is tried on and the findings expected.
struct SubclassCase
{
    std::shared_ptr<BaseConfigurationValidator> validator;
    // Fills the project and returns the finding texts expected from the validator.
    std::function<QStringList(ValidationFixture::Project&)> build;
};

// Devices of one plant compared by area alone: points play no part.
class SameAreaOnly : public BaseAddressValidator
{
public:
    ValidationErrorType errorType() const override { return ErrorLightingAddress; }
    bool haveSameAddress(const BaseDeviceProperties* a,
                         const BaseDeviceProperties* b) const override
    {
        return a->address().areaId() == b->address().areaId();
    }

protected:
    // Only lighting devices of the given server are compared.
    void collectDevices(int serverId, Devices& devices) const override
    {
        collectGroup(T::GroupLighting, serverId, devices);
    }
    void setItemMessage(ValidationItem& item) const override { item.setItemString("area"); }
};

// A warning for valid devices at one area and point, whatever their level and interface.
class AreaPointWarning : public BaseWarningAddrValidator
{
public:
    ValidationErrorType errorType() const override { return WarningSensorAddress; }
    bool haveSameAddress(const BaseDeviceProperties* a,
                         const BaseDeviceProperties* b) const override
    {
        // Only a's validity is checked, so the rule can hold for (a, b) but not for (b, a).
        return a->hasValidAddress() && sameAreaAndPoint(a, b);
    }

protected:
    void collectDevices(int serverId, Devices& devices) const override
    {
        collectGroup(T::GroupSensors, serverId, devices);
    }
    void setItemMessage(ValidationItem& item) const override { item.setItemString("warn"); }
};

// The lighting warning for On/Off devices only: narrower than the key it inherits.
class OnOffOnlyWarning : public WarningLightingAddr
{
public:
    bool haveSameAddress(const BaseDeviceProperties* a,
                         const BaseDeviceProperties* b) const override
    {
        // The rule requires a to be On/Off, so two dimmers at one address give no warning.
        return isOnOff(a) && WarningLightingAddr::haveSameAddress(a, b);
    }
};

// Gateways with fixed addresses compared by IP alone, whatever their ports.
class IpOnly : public IpAddressValidator
{
public:
    bool haveSameAddress(const DeviceNetworkAddress& a,
                         const DeviceNetworkAddress& b) const override
    {
        // Ports and the second string of the address play no part.
        return a.ip() == b.ip();
    }
};

} // namespace

// These declarations are needed so QTest columns and QFETCH can carry these custom types.
Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(SubclassCase)

class tst_DuplicateSearch : public QObject
{
    Q_OBJECT

private slots:
    // Each rule must agree with the validator's haveSameAddress() for every ordered pair. Rows
    // pair up: lighting, thermoregulation and energy report mismatched kinds at one address as
    // errors, and their warning rows report matching kinds.
    void sameGroupsAsEveryPair_data()
    {
        QTest::addColumn<Case>("test");
        const auto valid = [](const BaseDeviceProperties* a) { return a->hasValidAddress(); };
        const Factory anySensor = [](QRandomGenerator& r) { return sensor(randomAddress(r)); };
        const Factory anyShutter = [](QRandomGenerator& r) { return shutter(randomAddress(r)); };

        // No rule is given here, because the automation rule depends on the whole device list and
        // is built in each round.
        QTest::newRow("automation")
            << makeCase<AutomationAddressValidator>(nullptr, anyAutomationDevice);
        QTest::newRow("lighting") << makeCase<LightingAddressValidator>(
            [](auto a, auto b) { return isOnOff(a) != isOnOff(b) && fullEqual(a, b); }, anyLight);
        QTest::newRow("thermoregulation") << makeCase<ThermoAddressValidator>(
            [](auto a, auto b) {
                return a->deviceType() != b->deviceType() && sameAreaAndPoint(a, b);
            },
            anyThermo);
        QTest::newRow("energy") << makeCase<EnergyAddressValidator>(
            [](auto a, auto b) { return family(a) != family(b) && sameArea(a, b); }, anyMeter);
        QTest::newRow("lighting warning") << makeCase<WarningLightingAddr>(
            [=](auto a, auto b) { return isOnOff(a) == isOnOff(b) && valid(a) && fullEqual(a, b); },
            anyLight);
        QTest::newRow("sensor warning") << makeCase<WarningSensorAddr>(
            [=](auto a, auto b) { return valid(a) && fullEqual(a, b); }, anySensor);
        QTest::newRow("shutter warning") << makeCase<WarningShutterAddr>(
            [=](auto a, auto b) { return valid(a) && fullEqual(a, b); }, anyShutter);
        QTest::newRow("scenario warning") << makeCase<WarningScenarioAddr>(
            [=](auto a, auto b) {
                return numbered(a)->scenarioNumber() == numbered(b)->scenarioNumber() && valid(a)
                       && fullEqual(a, b);
            },
            [](QRandomGenerator& r) {
                return scenario(pick(r, {1, 2}), randomAddress(r));
            });
        QTest::newRow("scenario PLUS warning") << makeCase<WarningScenarioPLUSAddr>(
            [=](auto a, auto b) { return valid(a) && sameArea(a, b); },
            [](QRandomGenerator& r) {
                return scenarioPlus(pick(r, {0, 1}), pick(r, {0, 1, 2}));
            });
        QTest::newRow("thermoregulation warning") << makeCase<WarningThermoAddr>(
            [=](auto a, auto b) {
                return a->deviceType() == b->deviceType() && valid(a) && sameAreaAndPoint(a, b);
            },
            anyThermo);
        QTest::newRow("external probe warning") << makeCase<WarningThermoExternalAddr>(
            [=](auto a, auto b) { return valid(a) && sameArea(a, b); },
            [](QRandomGenerator& r) { return thermo(T::TypeExternalProbe, randomAddress(r)); });
        QTest::newRow("basic air conditioning warning")
            << makeCase<WarningAirConditioningBasicAddr>(
                   [=](auto a, auto b) { return valid(a) && fullEqual(a, b); },
                   [](QRandomGenerator& r) {
                       return thermo(T::TypeAirConditioningBasic, randomAddress(r));
                   });
        QTest::newRow("amplifier warning") << makeCase<WarningAmplifierAddr>(
            [=](auto a, auto b) { return valid(a) && sameAreaAndPoint(a, b); },
            [](QRandomGenerator& r) {
                return amplifier(pick(r, {0, 1, 2}), pick(r, {-2, 0, 1}));
            });
        QTest::newRow("energy warning") << makeCase<WarningEnergyAddr>(
            [=](auto a, auto b) { return valid(a) && family(a) == family(b) && sameArea(a, b); },
            anyMeter);
        QTest::newRow("load warning") << makeCase<WarningLoadItemAddr>(
            [=](auto a, auto b) { return valid(a) && sameArea(a, b); },
            [](QRandomGenerator& r) {
                return load(pick(r, {0, 1, 2}));
            });
    }

    // The fixed seed makes any failing round reproducible. Each of the 400 rounds builds 0 to 29
    // devices with ids from 1, so the group texts name them.
    void sameGroupsAsEveryPair()
    {
        QFETCH(Case, test);
        const BaseAddressValidator& validator = *test.validator;
        QRandomGenerator random(20240611);
        for (int round = 0; round < 400; ++round) {
            // This vector owns the devices and frees them at the end of the round, while the list
            // only points to them.
            std::vector<std::unique_ptr<BaseDeviceProperties>> owned;
            Devices devices;
            const int count = random.bounded(0, 30);
            for (int i = 0; i < count; ++i) {
                owned.emplace_back(test.factory(random));
                owned.back()->setItemId(i + 1);
                devices.append(owned.back().get());
            }

            Rule rule = test.rule;
            if (rule) {
                // Every ordered pair is checked, including a device with itself, so asymmetric
                // rules are caught too.
                for (const BaseDeviceProperties* a : devices) {
                    for (const BaseDeviceProperties* b : devices) {
                        const bool same = validator.haveSameAddress(a, b);
                        if (same != rule(a, b))
                            QFAIL(qPrintable(QStringLiteral("round %1: haveSameAddress(%2, %3) "
                                                            "is %4")
                                                 .arg(round)
                                                 .arg(addressText(a), addressText(b))
                                                 .arg(same)));
                    }
                }
            } else {
                // Automation: the pair must also sit where the plant mixes systems.
                rule = [&](const BaseDeviceProperties* a, const BaseDeviceProperties* b) {
                    // Same-group devices at one address count only when some other device at that
                    // address belongs to another group. Two sensors alone at an address are not
                    // duplicates, but adding a light there makes them duplicates. A cross-group
                    // pair matches directly.
                    if (!sameAutomationAddress(a, b))
                        return false;
                    if (a->deviceGroup() != b->deviceGroup())
                        return true;
                    return std::any_of(devices.cbegin(), devices.cend(), [&](auto c) {
                        return c != a && sameAutomationAddress(a, c)
                               && c->deviceGroup() != a->deviceGroup();
                    });
                };
            }
            // The validator's own search must yield the same groups, in the same order, as the
            // quadratic reference.
            const QString found = idsText(validator.findDuplicates(devices));
            const QString expected = idsText(referenceSearch(devices, rule));
            QVERIFY2(found == expected, qPrintable(QStringLiteral("round %1: the search gives %2, "
                                                                  "every pair gives %3")
                                                       .arg(round)
                                                       .arg(found, expected)));
        }
    }

    // A subclass that keeps the rule but gives no key is searched pair by pair through
    // haveSameAddress() alone: that it finds what the registered validator finds shows that
    // haveSameAddress() holds the whole rule, in a real project with two plants.
    void pairByPairAgreesInAProject_data() { sameGroupsAsEveryPair_data(); }

    void pairByPairAgreesInAProject()
    {
        QFETCH(Case, test);
        // Each round spreads 0 to 29 devices over two plants at random. A positive id from add()
        // confirms each device was accepted.
        QRandomGenerator random(20261213);
        for (int round = 0; round < 60; ++round) {
            Project project;
            const int plants[] = {project.plant("A"), project.plant("B")};
            const int count = random.bounded(0, 30);
            for (int i = 0; i < count; ++i)
                QVERIFY(project.add(plants[random.bounded(2)], test.factory(random)) > 0);
            QList<ValidationItem> keyed;
            QList<ValidationItem> pairs;
            // Both validators run on the same configuration, and their findings are compared as
            // described texts, in order.
            test.validator->run(project.configuration(), keyed);
            test.pairByPair->run(project.configuration(), pairs);
            QStringList keyedTexts;
            for (const ValidationItem& item : keyed)
                keyedTexts << Project::describe(item);
            QStringList pairTexts;
            for (const ValidationItem& item : pairs)
                pairTexts << Project::describe(item);
            QVERIFY2(keyedTexts == pairTexts,
                     qPrintable(QStringLiteral("round %1: by key %2, pair by pair %3")
                                    .arg(round)
                                    .arg(keyedTexts.join(" | "), pairTexts.join(" | "))));
        }
        // Each twin really compared pairs.
        QVERIFY(test.pairCalls() > 0);
    }

    // Validators that change the rule of their parent without giving a key of their own.
    void subclassRules_data()
    {
        QTest::addColumn<SubclassCase>("test");
        QTest::newRow("same area only")
            << SubclassCase{std::make_shared<SameAreaOnly>(), [](Project& project) {
                                const int p = project.plant("A");
                                const int a = project.add(p, light(T::TypeDimmer10, addr(1, 1)));
                                project.add(p, light(T::TypeDimmer10, addr(2, 1)));
                                const int c = project.add(p, light(T::TypeOnOff, addr(1, 2)));
                                const int d = project.add(p, light(T::TypeOnOff, addr(1, 3, 4, 2)));
                                return QStringList{error(ErrorLightingAddress, {a, c, d})};
                            }};
        QTest::newRow("warning by area and point")
            << SubclassCase{std::make_shared<AreaPointWarning>(), [](Project& project) {
                                const int p = project.plant("A");
                                const int a = project.add(p, sensor(addr(1, 1, 3, 1)));
                                const int b = project.add(p, sensor(addr(1, 1, 4, 2)));
                                project.add(p, sensor(addr(1, 2, 3, 1)));
                                return QStringList{warning(WarningSensorAddress, {a, b})};
                            }};
        QTest::newRow("lighting warning for On/Off only")
            << SubclassCase{std::make_shared<OnOffOnlyWarning>(), [](Project& project) {
                                const int p = project.plant("A");
                                project.add(p, light(T::TypeDimmer10, addr(1, 1)));
                                project.add(p, light(T::TypeDimmer10, addr(1, 1)));
                                const int c = project.add(p, light(T::TypeOnOff, addr(2, 2)));
                                const int d = project.add(p, light(T::TypeOnOff, addr(2, 2)));
                                return QStringList{warning(WarningLightingAddress, {c, d})};
                            }};
        QTest::newRow("gateways by IP only") << SubclassCase{
            std::make_shared<IpOnly>(), [](Project& project) {
                const int a = project.plant("A", DeviceNetworkAddress("10.1.1.1", "", 20000));
                const int b = project.plant("B", DeviceNetworkAddress("10.1.1.1", "", 20001));
                project.plant("C", DeviceNetworkAddress("10.1.1.2", "", 20000));
                const int d = project.plant("D", DeviceNetworkAddress("10.1.1.1", "x", 20002));
                return QStringList{error(ErrorIpAddress, {a, b, d})};
            }};
    }

    void subclassRules()
    {
        QFETCH(SubclassCase, test);
        Project project;
        const QStringList expected = test.build(project);
        QList<ValidationItem> items;
        test.validator->run(project.configuration(), items);
        QStringList found;
        for (const ValidationItem& item : items)
            found << Project::describe(item).section(QLatin1Char(' '), 0, 2);
        QCOMPARE(found, expected);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(tst_DuplicateSearch)
#include "tst_duplicatesearch.moc"
