// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

namespace Velmar {
namespace Utilities {

/** Conversions between the volume and power units in which energy and water meters report. */
class UTILITIES_EXPORT MeasurementUnitsConverter
{
public:
    static const double LITERS_PER_DECALITER;
    static const double LITERS_PER_HECTOLITER;
    static const double LITERS_PER_CUBIC_METER;
    static const double LITERS_PER_CUBIC_INCH;
    static const double LITERS_PER_CUBIC_FOOT;
    static const double LITERS_PER_CUBIC_YARD;
    static const double LITERS_PER_CUBIC_US_GALLON;
    static const double LITERS_PER_CUBIC_UK_GALLON;
    static const double KILOWATTS_PER_WATT;
    static const double WATTS_PER_DECIKILOWATT;
    static const double KILOWATTS_PER_CALORIESPERHOUR;

    static double litersToDecaliters(double liters);
    static double litersToHectoliters(double liters);
    static double litersToCubicMeters(double liters);
    static double litersToCubicFeet(double liters);
    static double litersToCubicYards(double liters);
    static double litersToUSGallons(double liters);
    static double litersToUKGallons(double liters);
    static double cubicMetersToLiters(double cubicMeters);
    static double wattsToKilowatts(double watts);
    /** A deci-kilowatt is a tenth of a kilowatt: 12 give 1200 W. */
    static double deciKilowattsToWatts(double deciKilowatts);
    static double caloriesPerHourToKilowatts(double caloriesPerHour);

private:
    MeasurementUnitsConverter() = delete;
};

} // namespace Utilities
} // namespace Velmar
