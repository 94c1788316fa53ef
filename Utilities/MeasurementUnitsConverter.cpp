// SPDX-License-Identifier: BSD-3-Clause
#include "MeasurementUnitsConverter.h"

namespace Velmar {
namespace Utilities {

const double MeasurementUnitsConverter::LITERS_PER_DECALITER = 10.0;
const double MeasurementUnitsConverter::LITERS_PER_HECTOLITER = 100.0;
const double MeasurementUnitsConverter::LITERS_PER_CUBIC_METER = 1000.0;
// Exact by definition from the inch of 2.54 cm. A foot is 12 inches and a yard 3 feet, so a cubic
// foot is 1728 cubic inches.
const double MeasurementUnitsConverter::LITERS_PER_CUBIC_INCH = 0.016387064;
const double MeasurementUnitsConverter::LITERS_PER_CUBIC_FOOT = 28.316846592;
const double MeasurementUnitsConverter::LITERS_PER_CUBIC_YARD = 764.554857984;
// The US gallon is defined as 231 cubic inches.
const double MeasurementUnitsConverter::LITERS_PER_CUBIC_US_GALLON = 3.785411784;
// Not the exact 4.54609: stored values computed with this one must keep converting the same way.
const double MeasurementUnitsConverter::LITERS_PER_CUBIC_UK_GALLON = 4.5460900034147125;
const double MeasurementUnitsConverter::KILOWATTS_PER_WATT = 0.001;
const double MeasurementUnitsConverter::WATTS_PER_DECIKILOWATT = 100.0;
// A calorie is 4.184 J, so cal/h times 4.184 over 3600 s gives watts, and dividing by 1000 more
// gives kW: 860000 cal/h give about 0.9995 kW.
const double MeasurementUnitsConverter::KILOWATTS_PER_CALORIESPERHOUR = 4.184 / 3600000.0;

// Each liters-to conversion divides by the liters in one unit: 100 L give 10 daL, 1 hL or 0.1 m³.
double MeasurementUnitsConverter::litersToDecaliters(double liters)
{
    return liters / LITERS_PER_DECALITER;
}

double MeasurementUnitsConverter::litersToHectoliters(double liters)
{
    return liters / LITERS_PER_HECTOLITER;
}

double MeasurementUnitsConverter::litersToCubicMeters(double liters)
{
    return liters / LITERS_PER_CUBIC_METER;
}

double MeasurementUnitsConverter::litersToCubicFeet(double liters)
{
    return liters / LITERS_PER_CUBIC_FOOT;
}

double MeasurementUnitsConverter::litersToCubicYards(double liters)
{
    return liters / LITERS_PER_CUBIC_YARD;
}

double MeasurementUnitsConverter::litersToUSGallons(double liters)
{
    // 100 L give about 26.417 US gallons.
    return liters / LITERS_PER_CUBIC_US_GALLON;
}

double MeasurementUnitsConverter::litersToUKGallons(double liters)
{
    return liters / LITERS_PER_CUBIC_UK_GALLON;
}

double MeasurementUnitsConverter::cubicMetersToLiters(double cubicMeters)
{
    // Multiplies instead: 2.5 m³ give 2500 L.
    return cubicMeters * LITERS_PER_CUBIC_METER;
}

double MeasurementUnitsConverter::wattsToKilowatts(double watts)
{
    // 1500 W give 1.5 kW.
    return watts * KILOWATTS_PER_WATT;
}

double MeasurementUnitsConverter::deciKilowattsToWatts(double deciKilowatts)
{
    return deciKilowatts * WATTS_PER_DECIKILOWATT;
}

double MeasurementUnitsConverter::caloriesPerHourToKilowatts(double caloriesPerHour)
{
    return caloriesPerHour * KILOWATTS_PER_CALORIESPERHOUR;
}

} // namespace Utilities
} // namespace Velmar
