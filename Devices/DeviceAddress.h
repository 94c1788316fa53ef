// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "DevicesGlobal.h"

#include <QList>
#include <QString>

namespace Velmar {
namespace Devices {

/**
 * Bus address of a configured device: area, point, bus level, local bus interface, the "pul"
 * number and the group numbers. Parts that are not set hold EMPTY_INT_VALUE; the area also
 * carries the group, general and area-wide address kinds (ADDRESS_GR, ADDRESS_GEN,
 * ADDRESS_AMB).
 */
class DEVICES_EXPORT DeviceAddress
{
public:
    static const int ADDRESS_GR;
    static const int ADDRESS_GEN;
    static const int ADDRESS_AMB;
    static const QString ADDRESS_GR_STRING;
    static const QString ADDRESS_GEN_STRING;
    static const QString ADDRESS_AMB_STRING;
    static const int EMPTY_INT_VALUE;
    static const int NONE_INT_VALUE;
    static const int DEFAULT_AREA_VALUE;
    static const int DEFAULT_POINT_VALUE;
    static const int DEFAULT_LEVEL_VALUE;
    static const int DEFAULT_INTERFACE_VALUE;
    static const int LEVEL_PR_AND_LB;
    static const int LEVEL_PRIVATE_RISER;
    static const int LEVEL_LOCAL_BUS;
    /** Every part unset: area, point, level and interface -1, pul 0, no groups. */
    static const DeviceAddress s_empty;

    /** The empty address. */
    DeviceAddress();
    DeviceAddress(int areaId, int pointId, int level, int interface, int pul,
                  const QList<int>& groups);

    /** Copies all six parts of @p other. */
    void copy(const DeviceAddress& other);

    int areaId() const { return m_areaId; }
    int pointId() const { return m_pointId; }
    int level() const { return m_level; }
    int interface() const { return m_interface; }
    int pul() const { return m_pul; }
    const QList<int>& groups() const { return m_groups; }

    /** All six parts equal, the groups element by element in order. */
    bool equals(const DeviceAddress& other) const;
    bool operator==(const DeviceAddress& other) const { return equals(other); }
    bool operator!=(const DeviceAddress& other) const { return !equals(other); }

    DeviceAddress clone(int pul) const;
    DeviceAddress cloneWithPointId(int pointId) const;
    DeviceAddress cloneWithAreaId(int areaId) const;
    DeviceAddress cloneWithLevel(int level) const;
    DeviceAddress cloneWithInterface(int interface) const;
    DeviceAddress clone(const QList<int>& groups) const;
    DeviceAddress cloneWithPulAndGroups(int pul, const QList<int>& groups) const;

    static DeviceAddress empty();
    bool isEmpty() const;
    /** Empty, or area and point both 0 or -1: no address has been entered. */
    bool isDefaultOrEmpty() const;

private:
    int m_areaId;
    int m_pointId;
    int m_level;
    int m_interface;
    int m_pul;
    QList<int> m_groups;
};

} // namespace Devices
} // namespace Velmar
