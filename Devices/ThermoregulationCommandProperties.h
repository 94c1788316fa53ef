// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseObservable.h"
#include "DeviceAddress.h"
#include "DevicesGlobal.h"

#include <QString>

namespace Velmar {
namespace Devices {

/** A custom command of a basic air conditioner: an id, a description and a bus area. */
class DEVICES_EXPORT ThermoregulationCommandProperties : public BaseObservable
{
public:
    static const int EMPTY_ID;

    ThermoregulationCommandProperties(const DeviceAddress& address, const QString& description,
                                      int id);
    ~ThermoregulationCommandProperties() override;

    int id() const { return m_id; }
    QString description() const { return m_description; }
    /** Only the area is used. */
    const DeviceAddress& address() const { return m_address; }

    void setAddress(const DeviceAddress& address);
    void setDescription(const QString& description);
    /** Changes the id without a change report: ids are handed out by the owners. */
    void setId(int id);

private:
    int m_id;
    QString m_description;
    DeviceAddress m_address;
};

} // namespace Devices
} // namespace Velmar
