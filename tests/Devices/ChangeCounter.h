// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <Devices/BaseObservable.h>
#include <Devices/BaseObserver.h>

#include <QList>

// Records every change report it receives, in order.
class ChangeCounter : public Velmar::Devices::BaseObserver
{
public:
    // One entry per registerChange call: the change type and the observable that reported it.
    struct Report
    {
        Velmar::Devices::ChangeType type;
        Velmar::Devices::BaseObservable* source;
    };

    void registerChange(Velmar::Devices::ChangeArgs args,
                        Velmar::Devices::BaseObservable* source) override
    {
        // Appending keeps the reports in arrival order.
        reports.append({args.changeType(), source});
    }

    int count() const { return reports.size(); }
    // Counts only reports of the given type, by a linear scan of the list.
    int count(Velmar::Devices::ChangeType type) const
    {
        int n = 0;
        for (const Report& report : reports)
            n += report.type == type ? 1 : 0;
        return n;
    }
    void clear() { reports.clear(); }

    // Public so that tests can check the order and sources of the reports directly.
    QList<Report> reports;
};
