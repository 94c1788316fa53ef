// SPDX-License-Identifier: BSD-3-Clause
#pragma once

namespace Velmar {
namespace Devices {
namespace Validation {

/** Whether a finding keeps a project from being used (error) or only deserves a look. */
enum ValidationItemType : int { ErrorItem = 0, WarningItem = 1 };

} // namespace Validation
} // namespace Devices
} // namespace Velmar
