// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/AddressType.h"
#include "Devices/DeviceAddress.h"
#include "Devices/DevicesGlobal.h"

#include <QList>

namespace Velmar {
namespace Devices {
namespace AddressVerification {

/**
 * The address rules of one kind of device: which values each address part may take, and the
 * nearest valid address to a given one. Verifiers hold no state, so one object serves every
 * caller.
 */
class DEVICES_EXPORT BaseAddressVerifier
{
public:
    virtual ~BaseAddressVerifier();

    /** The kind of address these rules are for. */
    virtual AddressType addressType() const = 0;
    /** Appends the allowed areas to @p values. */
    virtual void areaIdValues(QList<int>& values) const = 0;
    /** Appends the allowed points within @p areaId; none by default. */
    virtual void pointIdValues(QList<int>& values, int areaId) const;
    /** Appends the allowed levels for @p areaId; none by default. */
    virtual void levelValues(QList<int>& values, int areaId) const;
    /** Appends the allowed local bus interfaces; none by default. */
    virtual void interfaceValues(QList<int>& values) const;
    /**
     * The nearest valid address: every part that is not allowed becomes the first allowed
     * value, or EMPTY_INT_VALUE when the part allows none. Pul and groups are kept.
     */
    virtual DeviceAddress validate(const DeviceAddress& address) const;

    /** from, from + 1, ..., to; empty when @p to is below @p from. */
    static QList<int> generateNumericValuesList(int from, int to);

protected:
    BaseAddressVerifier() = default;

    /**
     * The address with its point and level brought into range, a part without allowed values
     * becoming @p missing; the area and the interface too when @p checkArea and
     * @p checkInterface are set (either becomes EMPTY_INT_VALUE when it allows no value). The
     * points are those of the given area, the levels those of the corrected one.
     */
    DeviceAddress correct(const DeviceAddress& address, bool checkArea, bool checkInterface,
                          int missing) const;
    /** @p value when @p allowed holds it, else the first allowed value, else @p whenNone. */
    static int nearestAllowed(int value, const QList<int>& allowed, int whenNone);
    /**
     * The levels of an actuator-style address: a group or general address goes to the private
     * riser and the local buses together or to a local bus; any other to one of the two.
     */
    static void addActuatorLevels(QList<int>& values, int areaId);

private:
    Q_DISABLE_COPY(BaseAddressVerifier)
};

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
