// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "DevicesGlobal.h"

#include <QSet>
#include <QString>

namespace Velmar {
namespace Devices {

/**
 * Display texts of address parts, and the id generator of one configuration: device, page
 * and command ids handed out here never collide with the ids given at construction nor with
 * each other.
 */
class DEVICES_EXPORT Utilities
{
public:
    explicit Utilities(const QSet<int>& usedIds = QSet<int>());

    /** The id of a device that has not been given one yet: -1. */
    static int emtpyDeviceId();
    /** "GR", "GEN" or "AMB" for the special areas, otherwise the number. */
    static QString areaIdToString(int areaId);
    /** "None" for a point set to none, otherwise the number. */
    static QString pointIdToString(int pointId);
    static QString interfaceToString(int interface);

    /** Registers @p id; false when it was registered before. Ids given at construction are
     *  not consulted. */
    bool registerId(int id);
    /** Whether @p id was registered or generated through this instance. */
    bool isRegistered(int id) const { return m_registeredIds.contains(id); }
    /** The smallest id from @p from on that is neither used nor registered. */
    int availableId(int from) const;
    /** Registers and returns the next free id; generated ids start at 1 and only grow. */
    int generateId();

private:
    QSet<int> m_usedIds;
    QSet<int> m_registeredIds;
    int m_nextCandidate;
};

} // namespace Devices
} // namespace Velmar
