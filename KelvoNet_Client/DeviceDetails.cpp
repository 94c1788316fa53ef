// SPDX-License-Identifier: BSD-3-Clause
#include "DeviceDetails.h"

#include "AddressEditor.h"
#include "EditDeviceCommand.h"
#include "ProjectDocument.h"

#include <Devices/BaseObserver.h>
#include <Devices/ConfigUtilities.h>
#include <Devices/Configuration.h>
#include <Devices/DeviceNetworkAddress.h>
#include <Devices/EnergyDeviceProperties.h>
#include <Devices/LoadDeviceProperties.h>
#include <Devices/ScenarioDeviceProperties.h>
#include <Devices/ShutterDeviceProperties.h>
#include <Devices/StringConsts.h>
#include <Devices/ThermoregulationDeviceProperties.h>
#include <Devices/WebServerDeviceProperties.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QUndoStack>
#include <QVBoxLayout>

namespace Velmar {
namespace Tester {

using namespace Devices;
using Enums = Velmar::Utilities::Devices::DeviceEnums;

namespace {

// Tells whether a setter took a value: setters report only effective changes.
class ChangeDetector : public BaseObserver
{
public:
    // Any report sets the flag. edit() reads it after running a setter on a copy, to tell an
    // accepted value from a refused one.
    void registerChange(ChangeArgs, BaseObservable*) override { changed = true; }
    bool changed = false;
};

// The unit and currency choice lists count from 0 up to these enum values inclusive, so every
// value in that range gets an entry.
const int MAX_MEASUREMENT_UNIT = Enums::MeasurementUnitGALUK;
const int MAX_CURRENCY = Enums::CurrencyCHF;
// This is the upper bound for the scenario number and level spins, and also for the shutter mode
// spin.
const int SCENARIO_NUMBER_MAX = 255;
const int PORT_MAX = 65535;

} // namespace

// Every child widget is parented to this widget at once, so Qt deletes them with it. Their object
// names make them findable by name.
DeviceDetails::DeviceDetails(ProjectDocument* document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_title(new QLabel(this))
    , m_description(new QLineEdit(this))
    , m_type(new QComboBox(this))
    , m_address(new AddressEditor(this))
    , m_addressText(new QLabel(this))
    , m_settingsBox(new QGroupBox(this))
    , m_body(new QWidget(this))
{
    m_description->setObjectName(QStringLiteral("descriptionEdit"));
    m_type->setObjectName(QStringLiteral("typeBox"));
    m_address->setObjectName(QStringLiteral("addressEditor"));
    m_addressText->setObjectName(QStringLiteral("addressText"));
    m_title->setObjectName(QStringLiteral("detailsTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setWordWrap(true);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(m_title);
    outer->addWidget(m_body);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    auto* basics = new QWidget(m_body);
    m_form = new QFormLayout(basics);
    m_form->setContentsMargins(0, 0, 0, 0);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The labels start empty; retranslate() fills them, so a language change updates them in
    // place.
    for (QLabel** label : {&m_descriptionLabel, &m_typeLabel, &m_addressLabel, &m_addressTextLabel})
        *label = new QLabel(basics);
    m_form->addRow(m_descriptionLabel, m_description);
    m_form->addRow(m_typeLabel, m_type);
    m_form->addRow(m_addressLabel, m_address);
    m_form->addRow(m_addressTextLabel, m_addressText);
    body->addWidget(basics);
    // The settings box gets its layout here. buildSettings() adds each new form through
    // m_settingsBox->layout().
    new QVBoxLayout(m_settingsBox);
    body->addWidget(m_settingsBox);
    // This layout holds only the widget passed to setControls(); takeControls() removes it again.
    m_controlsLayout = new QVBoxLayout;
    body->addLayout(m_controlsLayout);
    outer->addStretch(1);

    // Each finished edit goes through edit(), so typing back the same text makes no undo entry.
    connect(m_description, &QLineEdit::editingFinished, this, [this] {
        const QString text = m_description->text();
        edit(tr("description"), [text](BaseDeviceProperties& d) { d.setDescription(text); });
    });
    // activated is emitted only on a user's choice, not when refresh() calls setCurrentIndex, so
    // rebuilding the box never starts an edit.
    connect(m_type, QOverload<int>::of(&QComboBox::activated), this, [this](int row) {
        const auto type = BaseDeviceProperties::DeviceType(m_type->itemData(row).toInt());
        edit(tr("type"), [type](BaseDeviceProperties& d) { d.setDeviceType(type); });
    });
    connect(m_address, &AddressEditor::addressEdited, this, [this](const DeviceAddress& address) {
        edit(tr("address"), [address](BaseDeviceProperties& d) { d.setAddress(address); });
    });
    // Any change to the shown device, undo and redo included, rebuilds the view from the
    // configuration.
    connect(document, &ProjectDocument::deviceChanged, this, [this](int id) {
        if (id == m_id)
            refresh();
    });
    connect(document, &ProjectDocument::deviceAboutToBeRemoved, this, [this](int id) {
        // The view clears when the shown device is removed, or when the device that serverOf
        // returns for it is removed.
        if (id == m_id || (m_id >= 0 && m_document->serverOf(m_id) == id))
            showDevice(-1);
    });
    // Labels get their text before the first refresh, which shows the empty-selection title.
    retranslate();
    showDevice(-1);
}

void DeviceDetails::showDevice(int id)
{
    // An id the configuration does not hold becomes -1. refresh() then hides the body and shows
    // the hint.
    m_id = m_document->configuration()->containsDevice(id) ? id : -1;
    refresh();
}

QWidget* DeviceDetails::takeControls()
{
    // The caller receives the widget. Clearing the member first means a later setControls() will
    // not hide or delete it.
    QWidget* controls = m_controls;
    m_controls = nullptr;
    if (controls)
        m_controlsLayout->removeWidget(controls);
    return controls;
}

void DeviceDetails::setControls(QWidget* controls)
{
    // Deleted later: the old controls may be what is reporting now.
    if (m_controls) {
        m_controls->hide();
        // Hiding takes the old controls off screen at once. deleteLater waits until control
        // returns to the event loop.
        m_controls->deleteLater();
    }
    m_controls = controls;
    if (controls)
        m_controlsLayout->addWidget(controls);
}

void DeviceDetails::edit(const QString& field,
                         const std::function<void(BaseDeviceProperties&)>& change)
{
    // With no device shown (m_id of -1), there is nothing to edit and the call does nothing.
    const BaseDeviceProperties* device = m_document->configuration()->getDeviceById(m_id);
    if (!device)
        return;
    // The change is tried on a snapshot copy, never on the configuration's own object. Only the
    // pushed command carries the edited copy back.
    ProjectDocument::Snapshot copy = m_document->snapshot(m_id);
    // The snapshot owns the copy, so casting away const here touches no object that others hold.
    auto* edited = const_cast<BaseDeviceProperties*>(copy.properties.get());
    ChangeDetector detector;
    edited->setObserver(&detector);
    change(*edited);
    // The detector lives on the stack, so it is detached before it goes out of scope.
    edited->setObserver(nullptr);
    // For example, setting the description to the text it already has: the setter reports nothing,
    // so no undo entry is pushed and the fields show the stored value again.
    if (!detector.changed) {
        // The setter refused the value: show what the device still holds.
        refresh();
        return;
    }
    // The command is given the field name, which serves as the undo text, such as "description" or
    // a settings label.
    m_document->undoStack()->push(new EditDeviceCommand(m_document, m_id, *edited, field));
}

void DeviceDetails::refresh()
{
    const BaseDeviceProperties* device = m_document->configuration()->getDeviceById(m_id);
    // With no device shown, the whole body is hidden and only the title stays.
    m_body->setVisible(device != nullptr);
    if (!device) {
        m_title->setText(tr("Select a device to see its settings."));
        return;
    }
    m_title->setText(tr("%1 (id %2)")
                         .arg(ConfigUtilities::getDeviceTypeString(device->deviceType()))
                         .arg(device->id()));
    // The text is left alone only while the field has focus and already matches. This keeps the
    // cursor in place during typing when nothing differs.
    if (!m_description->hasFocus() || m_description->text() != device->description())
        m_description->setText(device->description());
    // The type box is rebuilt on every refresh, because the allowed types depend on the device.
    m_type->clear();
    QList<BaseDeviceProperties::DeviceType> types;
    device->getAllowedTypes(types);
    // The current type is kept even when getAllowedTypes leaves it out, so setCurrentIndex always
    // finds it. If the allowed list is [A, B] and the device is C, the box shows C, A, B with C
    // selected.
    if (!types.contains(device->deviceType()))
        types.prepend(device->deviceType());
    for (auto type : types)
        m_type->addItem(QIcon(ConfigUtilities::getDeviceIconPath(type)),
                        ConfigUtilities::getDeviceTypeString(type), int(type));
    m_type->setCurrentIndex(types.indexOf(device->deviceType()));
    // When the current type is the only entry, there is nothing to choose, so the box is disabled.
    m_type->setEnabled(types.size() > 1);
    // Web server devices, and devices whose addressType is AddressTypeNone, hide both address
    // rows.
    const bool hasAddress = device->deviceType() != BaseDeviceProperties::TypeWebServer
                            && device->addressType() != AddressTypeNone;
    m_address->setAddress(device->address(), device->addressType());
    m_address->setVisible(hasAddress);
    m_addressLabel->setVisible(hasAddress);
    m_addressText->setText(ConfigUtilities::addressString(device->address(), device->deviceType()));
    m_addressText->setVisible(hasAddress);
    m_addressTextLabel->setVisible(hasAddress);
    // The settings form is rebuilt on every refresh, so it always shows the stored values. A
    // refused edit is undone on screen this way too.
    buildSettings(*device);
}

void DeviceDetails::buildSettings(const BaseDeviceProperties& device)
{
    if (m_settings) {
        // The old form may be the sender of the edit that brought us here.
        m_settings->hide();
        // Unparenting takes the old form out of the settings box at once, so the new form does not
        // sit beside it until the deferred delete.
        m_settings->setParent(nullptr);
        m_settings->deleteLater();
        m_settings = nullptr;
    }
    auto* form = new QWidget(m_settingsBox);
    auto* layout = new QFormLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    // Each helper adds one row whose editor is bound to a setter. The row label doubles as the
    // undo text. Each edit reads the editor's value when it fires and then goes through edit().
    auto addSpin = [&](const QString& label, const QString& name, int min, int max, int value,
                       std::function<void(BaseDeviceProperties&, int)> apply) {
        auto* spin = new QSpinBox(form);
        spin->setObjectName(name);
        spin->setRange(min, max);
        spin->setValue(value);
        layout->addRow(label, spin);
        connect(spin, &QSpinBox::editingFinished, this, [this, spin, label, apply] {
            const int value = spin->value();
            edit(label, [apply, value](BaseDeviceProperties& d) { apply(d, value); });
        });
    };
    auto addDouble
        = [&](const QString& label, const QString& name, double min, double max, double step,
              double value, std::function<void(BaseDeviceProperties&, double)> apply) {
              auto* spin = new QDoubleSpinBox(form);
              spin->setObjectName(name);
              spin->setRange(min, max);
              spin->setSingleStep(step);
              spin->setValue(value);
              layout->addRow(label, spin);
              connect(spin, &QDoubleSpinBox::editingFinished, this, [this, spin, label, apply] {
                  const double value = spin->value();
                  edit(label, [apply, value](BaseDeviceProperties& d) { apply(d, value); });
              });
          };
    auto addCheck = [&](const QString& label, const QString& name, bool value,
                        std::function<void(BaseDeviceProperties&, bool)> apply) {
        auto* check = new QCheckBox(form);
        check->setObjectName(name);
        // The initial value is set before the signal is connected, so building the form makes no
        // edit.
        check->setChecked(value);
        layout->addRow(label, check);
        connect(check, &QCheckBox::toggled, this, [this, label, apply](bool on) {
            edit(label, [apply, on](BaseDeviceProperties& d) { apply(d, on); });
        });
    };
    auto addChoice = [&](const QString& label, const QString& name,
                         const QList<QPair<QString, int>>& choices, int value,
                         std::function<void(BaseDeviceProperties&, int)> apply) {
        auto* box = new QComboBox(form);
        box->setObjectName(name);
        for (const auto& choice : choices)
            box->addItem(choice.first, choice.second);
        // When the stored value matches no choice, findData gives -1 and the box shows no
        // selection.
        box->setCurrentIndex(box->findData(value));
        layout->addRow(label, box);
        connect(box, QOverload<int>::of(&QComboBox::activated), this,
                [this, box, label, apply](int row) {
                    const int chosen = box->itemData(row).toInt();
                    edit(label, [apply, chosen](BaseDeviceProperties& d) { apply(d, chosen); });
                });
    };
    auto addText = [&](const QString& label, const QString& name, const QString& value, bool secret,
                       std::function<void(BaseDeviceProperties&, QString)> apply) {
        auto* line = new QLineEdit(value, form);
        line->setObjectName(name);
        if (secret)
            line->setEchoMode(QLineEdit::PasswordEchoOnEdit);
        layout->addRow(label, line);
        connect(line, &QLineEdit::editingFinished, this, [this, line, label, apply] {
            const QString text = line->text();
            edit(label, [apply, text](BaseDeviceProperties& d) { apply(d, text); });
        });
    };
    // One currency list serves both the energy and the load settings.
    QList<QPair<QString, int>> currencies;
    for (int c = 0; c <= MAX_CURRENCY; ++c)
        currencies << qMakePair(StringConsts::getCurrencyString(Enums::Currency(c)), c);

    switch (device.objectType()) {
    case BaseDeviceProperties::ObjectTypeScenario: {
        const auto& scenario = static_cast<const ScenarioDeviceProperties&>(device);
        addSpin(tr("Scenario number"), QStringLiteral("scenarioNumber"), 0, SCENARIO_NUMBER_MAX,
                scenario.scenarioNumber(), [](BaseDeviceProperties& d, int v) {
                    static_cast<ScenarioDeviceProperties&>(d).setScenarioNumber(v);
                });
        addSpin(tr("Scenario level"), QStringLiteral("scenarioLevel"), 0, SCENARIO_NUMBER_MAX,
                scenario.level(), [](BaseDeviceProperties& d, int v) {
                    static_cast<ScenarioDeviceProperties&>(d).setLevel(v);
                });
        break;
    }
    case BaseDeviceProperties::ObjectTypeShutter:
        // The shutter mode is a plain number limited to the same 0 to 255 range as scenarios.
        addSpin(tr("Mode"), QStringLiteral("shutterMode"), 0, SCENARIO_NUMBER_MAX,
                static_cast<const ShutterDeviceProperties&>(device).mode(),
                [](BaseDeviceProperties& d, int v) {
                    static_cast<ShutterDeviceProperties&>(d).setMode(v);
                });
        break;
    case BaseDeviceProperties::ObjectTypeThermoregulation: {
        const auto& zone = static_cast<const ThermoregulationDeviceProperties&>(device);
        using Thermo = ThermoregulationDeviceProperties;
        addDouble(tr("Lowest set-point"), QStringLiteral("minTemperature"), -50, 100, 0.5,
                  zone.minTemperature(), [](BaseDeviceProperties& d, double v) {
                      static_cast<Thermo&>(d).setMinTemperature(v);
                  });
        addDouble(tr("Highest set-point"), QStringLiteral("maxTemperature"), -50, 100, 0.5,
                  zone.maxTemperature(), [](BaseDeviceProperties& d, double v) {
                      static_cast<Thermo&>(d).setMaxTemperature(v);
                  });
        // A step above 0.75 selects "1" and anything else selects "0.5". For example, 0.8 shows as
        // "1" and 0.6 as "0.5". Choosing a row writes back exactly 1.0 or 0.5.
        addChoice(
            tr("Set-point step"), QStringLiteral("temperatureStep"),
            {{QStringLiteral("0.5"), 0}, {QStringLiteral("1"), 1}}, zone.step() > 0.75,
            [](BaseDeviceProperties& d, int v) { static_cast<Thermo&>(d).setStep(v ? 1.0 : 0.5); });
        addCheck(tr("Fan coil"), QStringLiteral("fancoil"), zone.hasFancoil(),
                 [](BaseDeviceProperties& d, bool v) { static_cast<Thermo&>(d).setHasFancoil(v); });
        const QList<QPair<QString, int>> modes{
            {tr("Heating"), Enums::AirConditionerModeHeating},
            {tr("Cooling"), Enums::AirConditionerModeCooling},
            {tr("Fan"), Enums::AirConditionerModeFan},
            {tr("Dry"), Enums::AirConditionerModeDry},
            {tr("Automatic"), Enums::AirConditionerModeAutomatic}};
        // Mode checkboxes appear only for the two air-conditioning types. There is one per mode,
        // named "mode" plus the enum value, and each toggles that mode alone.
        if (zone.deviceType() == BaseDeviceProperties::TypeAirConditioningBasic
            || zone.deviceType() == BaseDeviceProperties::TypeAirConditioningAdvanced) {
            const QList<Enums::AirConditionerMode> supported = zone.airConditioningModes();
            for (const auto& mode : modes) {
                const auto value = Enums::AirConditionerMode(mode.second);
                addCheck(tr("Mode %1").arg(mode.first), QStringLiteral("mode%1").arg(mode.second),
                         supported.contains(value), [value](BaseDeviceProperties& d, bool v) {
                             static_cast<Thermo&>(d).setAirConditioningMode(value, v);
                         });
            }
        }
        break;
    }
    case BaseDeviceProperties::ObjectTypeWebServer: {
        const auto& gateway = static_cast<const WebServerDeviceProperties&>(device);
        // This copy only seeds the fields. Each setter below rebuilds the address from the
        // device's current one, so the fields that were not edited keep their values.
        const DeviceNetworkAddress address = gateway.networkAddress();
        using Gateway = WebServerDeviceProperties;
        addChoice(tr("Addressing"), QStringLiteral("ipType"),
                  {{ConfigUtilities::getIpTypeString(DeviceNetworkAddress::FixedIP),
                    DeviceNetworkAddress::FixedIP},
                   {ConfigUtilities::getIpTypeString(DeviceNetworkAddress::DHCP),
                    DeviceNetworkAddress::DHCP}},
                  address.ipAddressType(), [](BaseDeviceProperties& d, int v) {
                      auto& g = static_cast<Gateway&>(d);
                      g.setNetAddress(
                          g.networkAddress().cloneWithType(DeviceNetworkAddress::IPAddressType(v)));
                  });
        addText(tr("IP address"), QStringLiteral("ipAddress"), address.ip(), false,
                [](BaseDeviceProperties& d, const QString& v) {
                    auto& g = static_cast<Gateway&>(d);
                    g.setNetAddress(g.networkAddress().cloneWithIP(v.trimmed()));
                });
        addSpin(tr("Port"), QStringLiteral("port"), 1, PORT_MAX, address.port(),
                [](BaseDeviceProperties& d, int v) {
                    auto& g = static_cast<Gateway&>(d);
                    const DeviceNetworkAddress& a = g.networkAddress();
                    // The port is replaced by building a new address that copies every other field
                    // across.
                    g.setNetAddress(DeviceNetworkAddress(a.ipAddressType(), a.ip(), a.password(), v,
                                                         a.fc(), a.uc()));
                });
        addText(tr("Password"), QStringLiteral("password"), address.password(), true,
                [](BaseDeviceProperties& d, const QString& v) {
                    auto& g = static_cast<Gateway&>(d);
                    g.setNetAddress(g.networkAddress().cloneWithPass(v));
                });
        // The univocal code is limited to the range 0 to 999999.
        addSpin(tr("Univocal code"), QStringLiteral("univocalCode"), 0, 999999, address.uc(),
                [](BaseDeviceProperties& d, int v) {
                    auto& g = static_cast<Gateway&>(d);
                    g.setNetAddress(g.networkAddress().cloneWithUC(v));
                });
        addChoice(tr("Sound system"), QStringLiteral("soundSystem"),
                  {{ConfigUtilities::getSoundSystemTypeString(Monochannel), Monochannel},
                   {ConfigUtilities::getSoundSystemTypeString(Multichannel), Multichannel}},
                  gateway.soundSystemType(), [](BaseDeviceProperties& d, int v) {
                      static_cast<Gateway&>(d).setSoundSystemType(SoundSystemType(v));
                  });
        addCheck(
            tr("Viewer"), QStringLiteral("viewerEnabled"), gateway.viewerEnabled(),
            [](BaseDeviceProperties& d, bool v) { static_cast<Gateway&>(d).setViewerEnabled(v); });
        break;
    }
    case BaseDeviceProperties::ObjectTypeEnergy: {
        const auto& meter = static_cast<const EnergyDeviceProperties&>(device);
        using Meter = EnergyDeviceProperties;
        QList<QPair<QString, int>> units;
        // The unit list runs over every value from 0 to MAX_MEASUREMENT_UNIT, each labelled by
        // StringConsts.
        for (int u = 0; u <= MAX_MEASUREMENT_UNIT; ++u)
            units << qMakePair(StringConsts::getMeasurementUnitString(Enums::MeasurementUnit(u)),
                               u);
        addChoice(tr("Unit"), QStringLiteral("unit"), units, meter.measurementUnit(),
                  [](BaseDeviceProperties& d, int v) {
                      static_cast<Meter&>(d).setMeasurementUnit(Enums::MeasurementUnit(v));
                  });
        addChoice(tr("Energy"), QStringLiteral("energyDeviceType"),
                  {{tr("Consumption"), Enums::EnergyDeviceTypeConsumption},
                   {tr("Production"), Enums::EnergyDeviceTypeProduction}},
                  meter.energyDeviceType(), [](BaseDeviceProperties& d, int v) {
                      static_cast<Meter&>(d).setEnergyDeviceType(Enums::EnergyDeviceType(v));
                  });
        addCheck(tr("Economic evaluation"), QStringLiteral("economicEvaluation"),
                 meter.isEconomicEvaluationEnabled(), [](BaseDeviceProperties& d, bool v) {
                     static_cast<Meter&>(d).setIsEconomicEvaluationEnabled(v);
                 });
        addDouble(tr("Tariff"), QStringLiteral("tariff"), 0, 1000, 0.01, meter.tariff(),
                  [](BaseDeviceProperties& d, double v) { static_cast<Meter&>(d).setTariff(v); });
        addChoice(tr("Currency"), QStringLiteral("currency"), currencies, meter.currency(),
                  [](BaseDeviceProperties& d, int v) {
                      static_cast<Meter&>(d).setCurrency(Enums::Currency(v));
                  });
        break;
    }
    case BaseDeviceProperties::ObjectTypeLoad: {
        const auto& load = static_cast<const LoadDeviceProperties&>(device);
        using Load = LoadDeviceProperties;
        addCheck(
            tr("Load central unit"), QStringLiteral("centralUnit"), load.hasCentralUnit(),
            [](BaseDeviceProperties& d, bool v) { static_cast<Load&>(d).setHasCentralUnit(v); });
        addCheck(tr("Economic evaluation"), QStringLiteral("economicEvaluation"),
                 load.isEconomicEvaluationEnabled(), [](BaseDeviceProperties& d, bool v) {
                     static_cast<Load&>(d).setIsEconomicEvaluationEnabled(v);
                 });
        addDouble(tr("Tariff"), QStringLiteral("tariff"), 0, 1000, 0.01, load.tariff(),
                  [](BaseDeviceProperties& d, double v) { static_cast<Load&>(d).setTariff(v); });
        addChoice(tr("Currency"), QStringLiteral("currency"), currencies, load.currency(),
                  [](BaseDeviceProperties& d, int v) {
                      static_cast<Load&>(d).setCurrency(Enums::Currency(v));
                  });
        break;
    }
    default:
        break;
    }
    // Object types without settings, such as those handled by the default case, leave the layout
    // empty, so the box is hidden.
    m_settingsBox->setVisible(layout->rowCount() > 0);
    m_settingsBox->layout()->addWidget(form);
    // A widget added to a parent that is already visible stays hidden until it is shown
    // explicitly.
    form->show();
    m_settings = form;
}

void DeviceDetails::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // After a language change, refresh rebuilds the title, the type names and the settings
        // rows, which are all made with tr.
        refresh();
    }
    QWidget::changeEvent(event);
}

void DeviceDetails::retranslate()
{
    m_descriptionLabel->setText(tr("Description"));
    m_typeLabel->setText(tr("Type"));
    m_addressLabel->setText(tr("Address"));
    m_addressTextLabel->setText(tr("Reads"));
    m_settingsBox->setTitle(tr("Settings"));
}

} // namespace Tester
} // namespace Velmar
