// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QAction>
#include <QString>
#include <QWidget>

namespace TestCommon {

/** The entry of the tester's Language menu for @p locale ("it_IT"), or null. */
inline QAction* languageAction(const QWidget& window, const QString& locale)
{
    const QList<QAction*> actions = window.findChildren<QAction*>();
    for (QAction* candidate : actions) {
        if (candidate->isCheckable() && candidate->data().toString() == locale)
            return candidate;
    }
    return nullptr;
}

} // namespace TestCommon
