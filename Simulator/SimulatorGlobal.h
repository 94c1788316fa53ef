// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QtGlobal>

#if defined(SIMULATOR_LIBRARY)
// Defined when building the library itself: its classes are exported, otherwise imported.
#  define SIMULATOR_EXPORT Q_DECL_EXPORT
#else
#  define SIMULATOR_EXPORT Q_DECL_IMPORT
#endif
