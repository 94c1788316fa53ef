// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QList>
#include <QTreeView>

namespace Velmar {
namespace Tester {

/** The findings of the project check as a list; double-click names the devices involved. */
class FindingsView : public QTreeView
{
    Q_OBJECT

public:
    explicit FindingsView(QWidget* parent = nullptr);

signals:
    /** The user asked to see the devices @p ids of a finding. */
    void devicesActivated(const QList<int>& ids);
};

} // namespace Tester
} // namespace Velmar
