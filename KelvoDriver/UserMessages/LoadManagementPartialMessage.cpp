// SPDX-License-Identifier: BSD-3-Clause
#include "LoadManagementPartialMessage.h"

#include "LoadManagementMessage.h"

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

LoadManagementPartialMessage::LoadManagementPartialMessage(const Message& message)
    : AbstractUserMessage(message)
{
    parseMessage(message);
}

void LoadManagementPartialMessage::parseMessage(const Message& message)
{
    // A frame of another system is marked invalid and keeps no other field, not even where.
    if (message.systemType != KelvoEnums::SystemLoadManagement) {
        valid = false;
        return;
    }
    where = message.where;
    // A WHO 18 frame that is not a dimension frame stays as valid as the base class left it, and
    // kind, values and the other fields are not touched.
    if (!isDimensionFrame(message))
        return;

    const int count = parameterCount(message);
    const auto p = [&message](int i) { return parameterValue(message, i); };
    // require marks the frame invalid when it has fewer than needed parameters, and the fields are
    // then left as they were; for example, a day-per-hour frame with 3 parameters fails
    // require(4).
    const auto require = [this, count](int needed) {
        if (count < needed)
            valid = false;
        return count >= needed;
    };
    // valuesFrom appends every parameter from position first to the end, so an old-format frame
    // with no parameters past its header gives an empty values list.
    const auto valuesFrom = [&](int first) {
        values.reserve(count - first);
        for (int i = first; i < count; ++i)
            values.append(p(i));
    };

    const KelvoEnums::DimensionType dimension = message.dimensionType;
    // The kind is set before the parameters are checked, so a frame that turns out invalid for too
    // few parameters still carries the kind of its dimension.
    kind = LoadManagementMessage::dimensionTypeToMessageType(dimension);
    switch (dimension) {
    case KelvoEnums::DimensionLoadStartAutoUpdate:
        if (!require(2))
            return;
        energyType = p(0);
        updateInterval = p(1);
        return;
    case KelvoEnums::DimensionLoadEnergyInstantData:
    case KelvoEnums::DimensionLoadGasInstantData:
    case KelvoEnums::DimensionLoadHeatInstantData:
    case KelvoEnums::DimensionLoadWaterInstantData:
        if (!require(1))
            return;
        // The energy type comes from the dimension, not from a parameter: energy 1, gas 2, heat 3,
        // water 4.
        energyType = dimension == KelvoEnums::DimensionLoadEnergyInstantData ? 1
                     : dimension == KelvoEnums::DimensionLoadGasInstantData  ? 2
                     : dimension == KelvoEnums::DimensionLoadHeatInstantData ? 3
                                                                             : 4;
        values.append(p(0));
        return;
    case KelvoEnums::DimensionLoadCurrentDayTotal:
    case KelvoEnums::DimensionLoadCurrentMonthTotal:
        if (!require(1))
            return;
        values.append(p(0));
        return;
    case KelvoEnums::DimensionLoadMonthTotal:
        if (!require(3))
            return;
        year = p(0);
        month = p(1);
        values.append(p(2));
        return;
    case KelvoEnums::DimensionLoadMonthPerDay:
    case KelvoEnums::DimensionLoadMonthPerDayPrev:
        if (!require(3))
            return;
        month = p(0);
        day = p(1);
        values.append(p(2));
        year = dimension == KelvoEnums::DimensionLoadMonthPerDayPrev ? -1 : 0;
        return;
    case KelvoEnums::DimensionLoadMonthPerHour:
        if (!require(3))
            return;
        month = p(0);
        hour = p(1);
        values.append(p(2));
        return;
    case KelvoEnums::DimensionLoadDayPerHour:
        if (!require(4))
            return;
        month = p(0);
        day = p(1);
        hour = p(2);
        values.append(p(3));
        return;
    // Old-format frames carry a header and then a run of values; with parameters 3, 14, 2, 10, 20,
    // month is 3, day is 14, index is 2 and values is 10, 20.
    case KelvoEnums::DimensionLoad_OLD_DayPerHour:
        if (!require(3))
            return;
        month = p(0);
        day = p(1);
        index = p(2);
        valuesFrom(3);
        return;
    case KelvoEnums::DimensionLoad_OLD_MonthPerDay:
    case KelvoEnums::DimensionLoad_OLD_MonthPerHour:
        if (!require(2))
            return;
        month = p(0);
        index = p(1);
        valuesFrom(2);
        return;
    case KelvoEnums::DimensionLoadActuatorStatus:
        if (!require(6))
            return;
        // A first parameter of 0 gives state 2 and any other value gives 1; the other five
        // parameters must be present but are not read.
        actuatorState = p(0) == 0 ? 2 : 1;
        return;
    case KelvoEnums::DimensionLoadAskCounters:
        // The counters answer lists counter, value, day, month, year, hour, minute in that order.
        if (!require(7))
            return;
        counterNumber = p(0);
        values.append(p(1));
        day = p(2);
        month = p(3);
        year = p(4);
        hour = p(5);
        minute = p(6);
        return;
    default:
        // A dimension not handled above makes the frame invalid.
        valid = false;
        return;
    }
}

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
