// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QtGlobal>

#if defined(COMMISSIONING_LIBRARY)
// Exported when building the library itself.
#define COMMISSIONING_EXPORT Q_DECL_EXPORT
#else
// Imported by code that links against it.
#define COMMISSIONING_EXPORT Q_DECL_IMPORT
#endif
