// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QtGlobal>

#if defined(MQTT_LIBRARY)
// Builds that define MQTT_LIBRARY export the symbols; all other builds import them.
#  define MQTT_EXPORT Q_DECL_EXPORT
#else
#  define MQTT_EXPORT Q_DECL_IMPORT
#endif
