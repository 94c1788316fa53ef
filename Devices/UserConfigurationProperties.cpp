// SPDX-License-Identifier: BSD-3-Clause
#include "UserConfigurationProperties.h"

namespace Velmar {
namespace Devices {

// The GUI starts with the default language and Celsius, with both strings empty. The user settings
// start with no pages, items or favourites.
UserConfigurationProperties::UserConfigurationProperties()
    : m_gui(GuiProperties::DEFAULT_LANGUAGE, 50, 0, 30, 10, QString(),
            GuiProperties::TemperatureUnitCelsius, QString())
{
}

// Both parts must match. The user settings are compared by their own operator==.
bool UserConfigurationProperties::operator==(const UserConfigurationProperties& other) const
{
    return m_gui == other.m_gui && m_userSettings == other.m_userSettings;
}

} // namespace Devices
} // namespace Velmar
