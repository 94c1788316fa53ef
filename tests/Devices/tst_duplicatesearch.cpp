#include "ValidationFixture.h"

#include <Devices/Validation/AutomationAddressValidator.h>
#include <Devices/Validation/EnergyAddressValidator.h>
#include <Devices/Validation/LightingAddressValidator.h>
#include <Devices/Validation/ThermoAddressValidator.h>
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

int family(const BaseDeviceProperties* device)
{
    const auto* meter = dynamic_cast<const EnergyDeviceProperties*>(device);
    return meter ? meter->energyType() : 0;
}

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
    return values.at(random.bounded(values.size()));
}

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

BaseDeviceProperties* anyMeter(QRandomGenerator& random)
{
    return meter(T::DeviceType(pick(random, {T::TypeElectricity, T::TypeWater, T::TypeGas,
                                             T::TypeDomesticHotWater, T::TypeHeatingCooling})),
                 pick(random, {0, 1, 2}));
}

struct Case
{
    std::shared_ptr<BaseAddressValidator> validator;
    Rule rule;
    Factory factory;
};

} // namespace

Q_DECLARE_METATYPE(Case)

class tst_DuplicateSearch : public QObject
{
    Q_OBJECT

private slots:
    void sameGroupsAsEveryPair_data()
    {
        QTest::addColumn<Case>("test");
        const auto valid = [](const BaseDeviceProperties* a) { return a->hasValidAddress(); };

        QTest::newRow("automation")
            << Case{std::make_shared<AutomationAddressValidator>(), nullptr, anyAutomationDevice};
        QTest::newRow("lighting") << Case{
            std::make_shared<LightingAddressValidator>(),
            [](auto a, auto b) { return isOnOff(a) != isOnOff(b) && fullEqual(a, b); }, anyLight};
        QTest::newRow("thermoregulation")
            << Case{std::make_shared<ThermoAddressValidator>(),
                    [](auto a, auto b) {
                        return a->deviceType() != b->deviceType() && sameAreaAndPoint(a, b);
                    },
                    anyThermo};
        QTest::newRow("energy") << Case{
            std::make_shared<EnergyAddressValidator>(),
            [](auto a, auto b) { return family(a) != family(b) && sameArea(a, b); }, anyMeter};
        QTest::newRow("lighting warning") << Case{
            std::make_shared<WarningLightingAddr>(),
            [=](auto a, auto b) { return isOnOff(a) == isOnOff(b) && valid(a) && fullEqual(a, b); },
            anyLight};
        QTest::newRow("sensor warning")
            << Case{std::make_shared<WarningSensorAddr>(),
                    [=](auto a, auto b) { return valid(a) && fullEqual(a, b); },
                    [](QRandomGenerator& random) { return sensor(randomAddress(random)); }};
        QTest::newRow("shutter warning")
            << Case{std::make_shared<WarningShutterAddr>(),
                    [=](auto a, auto b) { return valid(a) && fullEqual(a, b); },
                    [](QRandomGenerator& random) { return shutter(randomAddress(random)); }};
        QTest::newRow("scenario warning")
            << Case{std::make_shared<WarningScenarioAddr>(),
                    [=](auto a, auto b) {
                        return numbered(a)->scenarioNumber() == numbered(b)->scenarioNumber()
                               && valid(a) && fullEqual(a, b);
                    },
                    [](QRandomGenerator& random) {
                        return scenario(pick(random, {1, 2}), randomAddress(random));
                    }};
        QTest::newRow("scenario PLUS warning")
            << Case{std::make_shared<WarningScenarioPLUSAddr>(),
                    [=](auto a, auto b) { return valid(a) && sameArea(a, b); },
                    [](QRandomGenerator& random) {
                        return scenarioPlus(pick(random, {0, 1}), pick(random, {0, 1, 2}));
                    }};
        QTest::newRow("thermoregulation warning") << Case{
            std::make_shared<WarningThermoAddr>(),
            [=](auto a, auto b) {
                return a->deviceType() == b->deviceType() && valid(a) && sameAreaAndPoint(a, b);
            },
            anyThermo};
        QTest::newRow("external probe warning")
            << Case{std::make_shared<WarningThermoExternalAddr>(),
                    [=](auto a, auto b) { return valid(a) && sameArea(a, b); },
                    [](QRandomGenerator& random) {
                        return thermo(T::TypeExternalProbe, randomAddress(random));
                    }};
        QTest::newRow("basic air conditioning warning")
            << Case{std::make_shared<WarningAirConditioningBasicAddr>(),
                    [=](auto a, auto b) { return valid(a) && fullEqual(a, b); },
                    [](QRandomGenerator& random) {
                        return thermo(T::TypeAirConditioningBasic, randomAddress(random));
                    }};
        QTest::newRow("amplifier warning")
            << Case{std::make_shared<WarningAmplifierAddr>(),
                    [=](auto a, auto b) { return valid(a) && sameAreaAndPoint(a, b); },
                    [](QRandomGenerator& random) {
                        return amplifier(pick(random, {0, 1, 2}), pick(random, {-2, 0, 1}));
                    }};
        QTest::newRow("energy warning") << Case{
            std::make_shared<WarningEnergyAddr>(),
            [=](auto a, auto b) { return valid(a) && family(a) == family(b) && sameArea(a, b); },
            anyMeter};
        QTest::newRow("load warning")
            << Case{std::make_shared<WarningLoadItemAddr>(),
                    [=](auto a, auto b) { return valid(a) && sameArea(a, b); },
                    [](QRandomGenerator& random) {
                        return load(pick(random, {0, 1, 2}));
                    }};
    }

    void sameGroupsAsEveryPair()
    {
        QFETCH(Case, test);
        const BaseAddressValidator& validator = *test.validator;
        QRandomGenerator random(20240611);
        for (int round = 0; round < 400; ++round) {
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
                for (const BaseDeviceProperties* a : devices) {
                    for (const BaseDeviceProperties* b : devices)
                        QCOMPARE(validator.haveSameAddress(a, b), rule(a, b));
                }
            } else {
                // Automation: the pair must also sit where the plant mixes systems.
                rule = [&](const BaseDeviceProperties* a, const BaseDeviceProperties* b) {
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
            QCOMPARE(validator.findDuplicates(devices), referenceSearch(devices, rule));
        }
    }
};

QTEST_GUILESS_MAIN(tst_DuplicateSearch)
#include "tst_duplicatesearch.moc"
