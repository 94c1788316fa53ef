// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "AbstractUserMessage.h"

#include <QList>

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

/**
 * One frame of the energy-management system (WHO 18). Series answers arrive as
 * bursts of such frames, which LoadManagementMessage collects.
 */
class KELVODRIVER_EXPORT LoadManagementPartialMessage : public AbstractUserMessage
{
public:
    LoadManagementPartialMessage() = default;
    explicit LoadManagementPartialMessage(const Message& message);
    virtual ~LoadManagementPartialMessage() = default;
    LoadManagementPartialMessage(const LoadManagementPartialMessage&) = default;
    LoadManagementPartialMessage& operator=(const LoadManagementPartialMessage&) = default;
    LoadManagementPartialMessage(LoadManagementPartialMessage&&) noexcept = default;
    LoadManagementPartialMessage& operator=(LoadManagementPartialMessage&&) noexcept = default;

    /**
     * Reads one frame: dimension frames by their dimension (too few parameters or
     * an unknown dimension make it invalid), other frames of WHO 18 valid without
     * a kind.
     */
    void parseMessage(const Message& message);

    /** A LoadManagementMessage::Kind value. */
    int kind = 0;
    /** A DeviceEnums::EnergyType value. */
    int energyType = 0;
    QList<int> values;
    /** For the month-per-day kinds: -1 for the previous year's answer, else 0. */
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    /** The position of the frame within an old-format series. */
    int index = 0;
    int updateInterval = 0;
    int counterNumber = 0;
    /** 1 enabled, 2 disabled. */
    int actuatorState = 0;
};

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
