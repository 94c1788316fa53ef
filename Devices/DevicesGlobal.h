// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QtGlobal>

#if defined(DEVICES_LIBRARY)
// DEVICES_LIBRARY is defined when building the library itself, so symbols are exported there and
// imported by users.
#define DEVICES_EXPORT Q_DECL_EXPORT
#else
#define DEVICES_EXPORT Q_DECL_IMPORT
#endif
