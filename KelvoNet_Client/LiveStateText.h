// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVariantMap>

namespace Velmar {
namespace Tester {

/** A device's live state in a few words, for the State column of the project tree. */
class LiveStateText
{
    Q_DECLARE_TR_FUNCTIONS(Velmar::Tester::LiveStateText)

public:
    /** "on 60 %", "up", "21.5 °C, set 22.0 °C, automatic", "1530 W"…; empty when nothing is known.
     */
    static QString of(const QVariantMap& state);
};

} // namespace Tester
} // namespace Velmar
