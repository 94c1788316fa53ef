// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QHashFunctions>

namespace Velmar {
namespace Utilities {

/** Key of a page or item: its id and a sub id (INVALID_SUB_ID when the item has none). */
class UTILITIES_EXPORT ItemKey
{
public:
    static const int INVALID_SUB_ID;

    explicit ItemKey(int id = -1, int subId = INVALID_SUB_ID);

    int id() const { return m_id; }
    int subId() const { return m_subId; }

    bool operator==(const ItemKey& other) const
    {
        return m_id == other.m_id && m_subId == other.m_subId;
    }
    bool operator!=(const ItemKey& other) const { return !(*this == other); }

private:
    int m_id;
    int m_subId;
};

inline uint qHash(const ItemKey& key, uint seed = 0)
{
    return ::qHash(qMakePair(key.id(), key.subId()), seed);
}

} // namespace Utilities
} // namespace Velmar
