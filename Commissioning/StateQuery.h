// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "CommissioningGlobal.h"

#include <Devices/BaseDeviceProperties.h>
#include <KelvoDriver/Address.h>
#include <KelvoDriver/Message.h>

#include <QList>
#include <QString>

namespace Velmar {
namespace Commissioning {

/**
 * The one table that says, per device type code of a project, how the device's
 * state is asked on the bus and which typed reading answers: the request frames
 * (built with the typed message builders), the WHERE its address gives (through
 * the typed messages' WHERE rule) and whether a received frame is its state.
 *
 * Kinds with no state of their own to ask (scenarios, CEN commands, groups and
 * general addresses, the gateway itself) are "skipped", never failed.
 */
class COMMISSIONING_EXPORT StateQuery
{
public:
    /** What a device answers with; KindSkipped has nothing to ask. */
    enum Kind {
        KindSkipped,
        KindLight,
        KindDimmer10,
        KindDimmer100,
        KindShutter,
        KindZone,
        KindAirConditioner,
        KindNotControlledProbe,
        KindExternalProbe,
        KindEnergyMeter,
        KindLoad,
        KindLightSensor,
        KindMovementSensor,
        KindLightMovementSensor,
        KindAmplifier,
        KindSoundSource
    };

    /** One row of the table. */
    struct Entry
    {
        int typeCode = 0;
        Kind kind = KindSkipped;
        /** The address class that writes the device's WHERE. */
        KelvoDriver::Address::DeviceType addressDeviceType = KelvoDriver::Address::DeviceTypeNone;
        /** The bus system (WHO) of the requests and of the state frames. */
        int who = -1;
    };

    /** Every device type code a project may hold, in rising order. */
    static QList<int> typeCodes();
    /** The row of @p typeCode; an unknown code gives a skipped row. */
    static Entry entry(int typeCode);

    /**
     * The kind of one device: its row's kind, except that a device whose address
     * names a group, an area or the whole bus, or is not set, has no single state
     * and is skipped.
     */
    static Kind kindOf(const Devices::BaseDeviceProperties& device);
    /** The WHERE of the device in frames; empty when it has none (a skipped kind). */
    static QString where(const Devices::BaseDeviceProperties& device);
    /** The frames that ask the device's state, in order; empty for a skipped device. */
    static QList<KelvoDriver::Message> requests(const Devices::BaseDeviceProperties& device);
    /** The frames of @p kind at @p where, as requests() builds them. */
    static QList<KelvoDriver::Message> requests(Kind kind, const QString& where, int typeCode);
    /** Whether @p frame reports the state of a device of @p kind at @p where. */
    static bool isState(Kind kind, const QString& where, const KelvoDriver::Message& frame);
    /** The energy type (DeviceEnums::EnergyType) a meter of @p typeCode reports; 0 for others. */
    static int energyType(int typeCode);
    /** "light", "zone", ...: a short name of the kind, for messages and tests. */
    static QString kindName(Kind kind);
};

} // namespace Commissioning
} // namespace Velmar
