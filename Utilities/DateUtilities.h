// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QDate>

namespace Velmar {
namespace Utilities {

/** Guesses the full year of dates that gateways report without one or with two digits. */
class UTILITIES_EXPORT DateUtilities
{
public:
    /** The year ending in @p twoDigitYear that is nearest before or at @p reference's year. */
    static int guessYearFromTwoDigits(int twoDigitYear, const QDate& reference);
    /** @p reference's year, or the year before when @p month is after its month. */
    static int guessYearFromMonth(int month, const QDate& reference);
    /**
     * @p reference's year, or the year before when the date of @p month and @p day in that
     * year is after @p reference; a day that does not exist in that year counts as not after.
     */
    static int guessYearFromMonthDay(int month, int day, const QDate& reference);
    /** Whether @p date lies in the current month or the eleven months before it. */
    static bool isDateInLastYear(const QDate& date);

private:
    DateUtilities() = delete;
};

} // namespace Utilities
} // namespace Velmar
