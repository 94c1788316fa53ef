// SPDX-License-Identifier: BSD-3-Clause
#include "DateUtilities.h"

namespace Velmar {
namespace Utilities {

int DateUtilities::guessYearFromTwoDigits(int twoDigitYear, const QDate& reference)
{
    const int year = reference.year();
    const int guess = year / 100 * 100 + twoDigitYear;
    return twoDigitYear > year % 100 ? guess - 100 : guess;
}

int DateUtilities::guessYearFromMonth(int month, const QDate& reference)
{
    return month > reference.month() ? reference.year() - 1 : reference.year();
}

int DateUtilities::guessYearFromMonthDay(int month, int day, const QDate& reference)
{
    // A day that does not exist in the reference year (29 February, 31 April) is not a date
    // and so never after the reference.
    const QDate date(reference.year(), month, day);
    return date.isValid() && date > reference ? reference.year() - 1 : reference.year();
}

bool DateUtilities::isDateInLastYear(const QDate& date)
{
    if (!date.isValid())
        return false;
    const QDate today = QDate::currentDate();
    const QDate firstDay = QDate(today.year(), today.month(), 1).addMonths(-11);
    return date >= firstDay;
}

} // namespace Utilities
} // namespace Velmar
