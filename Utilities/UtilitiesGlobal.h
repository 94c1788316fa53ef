// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QtGlobal>

#if defined(UTILITIES_LIBRARY)
// Building the library itself exports the marked classes; everything else imports them.
#  define UTILITIES_EXPORT Q_DECL_EXPORT
#else
#  define UTILITIES_EXPORT Q_DECL_IMPORT
#endif
