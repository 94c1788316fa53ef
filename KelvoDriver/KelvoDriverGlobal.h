// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QtGlobal>

#if defined(KELVODRIVER_LIBRARY)
// Only builds of the library itself define KELVODRIVER_LIBRARY, so they export and users import.
#  define KELVODRIVER_EXPORT Q_DECL_EXPORT
#else
#  define KELVODRIVER_EXPORT Q_DECL_IMPORT
#endif
