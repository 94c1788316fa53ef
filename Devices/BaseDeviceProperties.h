// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "AddressType.h"
#include "BaseObservable.h"
#include "DeviceAddress.h"
#include "DevicesGlobal.h"

#include <QList>
#include <QString>

namespace Velmar {
namespace Devices {

/**
 * What the installer configures for one device: its id, type, bus address, name and
 * description. Subclasses add the settings of each kind of device. Every effective change is
 * reported to the observer (normally the owning Configuration); values a setter does not
 * accept are ignored without a report.
 */
class DEVICES_EXPORT BaseDeviceProperties : public BaseObservable
{
public:
    /** Device types; the numbers are stored in project files. */
    enum DeviceType {
        TypeNone = 0,
        TypeScenario = 1002,
        TypeScenarioPlus = 1003,
        TypeDimmer100 = 2001,
        TypeDimmer10 = 2002,
        TypeOnOff = 2003,
        TypeOnOffMulti = 2004,
        TypeDimmer100Multi = 2005,
        TypeDimmer10Multi = 2006,
        TypeUpDown = 3001,
        TypeOpenClose = 3002,
        TypeUpDownMulti = 3014,
        TypeOpenCloseMulti = 3015,
        TypeAirConditioningBasic = 4001,
        TypeAirConditioningAdvanced = 4003,
        TypeElectricity = 7051,
        TypeWater = 7061,
        TypeGas = 7071,
        TypeDomesticHotWater = 7081,
        TypeHeatingCooling = 7091,
        TypeExternalProbe = 8001,
        TypeNotControlledProbe = 8002,
        TypeZone99 = 8003,
        TypeZone4 = 8004,
        TypeScheduledScenario = 9002,
        TypeLoadBasic = 18001,
        TypeLoadAdvanced = 18002,
        TypeLightSensor = 20001,
        TypeMovementSensor = 21001,
        TypeLightMovementSensor = 21002,
        TypeWebServer = 22001,
        TypeRadio = 23001,
        TypeAux = 23002,
        TypeAmplifier = 23003,
        TypeMultimedia = 23004
    };

    /** The bus system a device type belongs to. */
    enum DeviceGroup {
        GroupNone = 0,
        GroupLighting = 1,
        GroupAutomation = 2,
        GroupScenarios = 3,
        GroupThermoregulation = 4,
        GroupSensors = 5,
        GroupWebServers = 6,
        GroupSoundSources = 7,
        GroupAmplifiers = 8,
        GroupEnergyData = 9,
        GroupLoadManagement = 10
    };

    /** The class of a properties object, as objectType() returns it (3 is not used). */
    enum ObjectType {
        ObjectTypeBase = 0,
        ObjectTypeActuator = 1,
        ObjectTypeScenario = 2,
        ObjectTypeSensor = 4,
        ObjectTypeShutter = 5,
        ObjectTypeThermoregulation = 6,
        ObjectTypeWebServer = 7,
        ObjectTypeSoundSource = 8,
        ObjectTypeAmplifier = 9,
        ObjectTypeEnergy = 10,
        ObjectTypeLoad = 11
    };

    /** An @p id of -1 means that the object has not been given an id yet. */
    BaseDeviceProperties(int id, DeviceType type, const DeviceAddress& address,
                         const QString& description);
    ~BaseDeviceProperties() override;

    /** The class of this object without a type cast: one of ObjectType. */
    virtual int objectType() const;
    /** Whether an address has been entered. */
    virtual bool hasValidAddress() const;
    /** The rules this device's address is checked by. */
    virtual AddressType addressType() const;
    /** Appends the types this object may take. */
    virtual void getAllowedTypes(QList<DeviceType>& types) const;
    /** Changes the type; a type getAllowedTypes() does not list is ignored. */
    virtual void setDeviceType(DeviceType type);

    int id() const { return m_id; }
    int cid() const { return m_cid; }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    DeviceType deviceType() const { return m_deviceType; }
    const DeviceAddress& address() const { return m_address; }
    DeviceGroup deviceGroup() const { return deviceGroup(m_deviceType); }

    void setCid(int cid);
    void setName(const QString& name);
    void setDescription(const QString& description);
    /** Stores the address and reports a change even when it is equal. */
    void setAddress(const DeviceAddress& address);
    /**
     * Gives an id to an object that has none (-1) yet, without a change report. Returns false
     * and keeps the id when the object already has one.
     */
    bool setItemId(int id);

    bool isAllowedType(DeviceType type) const;
    static DeviceGroup deviceGroup(DeviceType type);

protected:
    /** Sets @p fallback when the current type is not allowed; for subclass constructors. */
    void applyTypeFallback(DeviceType fallback);

private:
    int m_id;
    int m_cid;
    QString m_name;
    QString m_description;
    DeviceType m_deviceType;
    DeviceAddress m_address;
};

} // namespace Devices
} // namespace Velmar
