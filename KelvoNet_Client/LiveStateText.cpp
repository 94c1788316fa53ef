// SPDX-License-Identifier: BSD-3-Clause
#include "LiveStateText.h"

#include <QStringList>

namespace Velmar {
namespace Tester {

namespace {

// Writes the value with one decimal place: 21.5 gives "21.5 °C" and 22 gives "22.0 °C".
QString degrees(double value)
{
    return QStringLiteral("%1 °C").arg(value, 0, 'f', 1);
}

} // namespace

QString LiveStateText::of(const QVariantMap& state)
{
    // Each known key adds one part, in this fixed order, and the parts are joined by ", ". Keys
    // that are absent add nothing, so an empty map gives an empty string.
    QStringList parts;
    if (state.contains(QStringLiteral("on"))) {
        QString text = state.value(QStringLiteral("on")).toBool() ? tr("on") : tr("off");
        // The level is shown only while "on" is true: on with level 60 gives "on 60 %", while off
        // with any level gives just "off".
        if (state.contains(QStringLiteral("level")) && state.value(QStringLiteral("on")).toBool())
            text += QStringLiteral(" %1 %").arg(state.value(QStringLiteral("level")).toInt());
        parts << text;
    }
    if (state.contains(QStringLiteral("position"))) {
        const QString position = state.value(QStringLiteral("position")).toString();
        // Any other position, including an empty or missing text, reads as stopped.
        if (position == QLatin1String("up"))
            parts << tr("going up");
        else if (position == QLatin1String("down"))
            parts << tr("going down");
        else
            parts << tr("stopped");
    }
    if (state.contains(QStringLiteral("temperature")))
        parts << degrees(state.value(QStringLiteral("temperature")).toDouble());
    if (state.contains(QStringLiteral("setpoint")))
        parts << tr("set %1").arg(degrees(state.value(QStringLiteral("setpoint")).toDouble()));
    if (state.contains(QStringLiteral("mode"))) {
        // Pairs each received mode name with its text. QT_TR_NOOP only marks the text for
        // translation; tr() below translates it.
        static const char* const MODES[][2]
            = {{"off", QT_TR_NOOP("off")},         {"protection", QT_TR_NOOP("protection")},
               {"manual", QT_TR_NOOP("manual")},   {"automatic", QT_TR_NOOP("automatic")},
               {"heating", QT_TR_NOOP("heating")}, {"cooling", QT_TR_NOOP("cooling")},
               {"fan", QT_TR_NOOP("fan")},         {"dry", QT_TR_NOOP("dry")}};
        const QString mode = state.value(QStringLiteral("mode")).toString();
        // A mode not in the table is shown as received.
        QString text = mode;
        for (const auto& known : MODES) {
            if (mode == QLatin1String(known[0]))
                text = tr(known[1]);
        }
        parts << text;
    }
    // Reads the value without checking for the key, because a missing key converts to false and so
    // adds nothing.
    if (state.value(QStringLiteral("locked")).toBool())
        parts << tr("locked");
    // The power keeps its default number format and the unit text follows it, e.g. 1530 with "W"
    // gives "1530 W".
    if (state.contains(QStringLiteral("power")))
        parts << QStringLiteral("%1 %2")
                     .arg(state.value(QStringLiteral("power")).toDouble())
                     .arg(state.value(QStringLiteral("unit")).toString());
    if (state.contains(QStringLiteral("lux")))
        parts << tr("%1 lx").arg(state.value(QStringLiteral("lux")).toInt());
    if (state.contains(QStringLiteral("presence")))
        parts << (state.value(QStringLiteral("presence")).toBool() ? tr("presence") : tr("nobody"));
    if (state.contains(QStringLiteral("volume")))
        parts << tr("volume %1").arg(state.value(QStringLiteral("volume")).toInt());
    if (state.contains(QStringLiteral("station")))
        parts << tr("station %1").arg(state.value(QStringLiteral("station")).toInt());
    return parts.join(QStringLiteral(", "));
}

} // namespace Tester
} // namespace Velmar
