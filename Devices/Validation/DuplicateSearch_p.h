#pragma once

#include <QList>
#include <QVector>

#include <algorithm>
#include <utility>
#include <vector>

namespace Velmar {
namespace Devices {
namespace Validation {

/**
 * The frame of every duplicate search. Comparing each device with every later one grows with
 * the square of a plant, so the devices are first sorted into buckets of equal key (a key
 * that differs rules a collision out), and only the members of one bucket are compared, by
 * @p searchBucket(members, groups) with the members' positions in list order. A device only
 * ever collides within its bucket, so which devices are already reported is a matter of the
 * bucket alone; sorting the groups by their first member restores the order in which a search
 * over the whole list finds them.
 */
template <typename Key, typename KeyOf, typename SearchBucket>
QList<QVector<int>> findDuplicateGroups(int count, KeyOf keyOf, SearchBucket searchBucket)
{
    std::vector<std::pair<Key, int>> keyed;
    keyed.reserve(count);
    for (int position = 0; position < count; ++position)
        keyed.emplace_back(keyOf(position), position);
    std::sort(keyed.begin(), keyed.end());

    QList<QVector<int>> groups;
    QVector<int> members;
    for (std::size_t begin = 0; begin < keyed.size();) {
        std::size_t end = begin + 1;
        while (end < keyed.size() && keyed[end].first == keyed[begin].first)
            ++end;
        if (end - begin > 1) {
            members.clear();
            for (std::size_t i = begin; i < end; ++i)
                members.append(keyed[i].second);
            searchBucket(members, groups);
        }
        begin = end;
    }
    std::sort(groups.begin(), groups.end(),
              [](const QVector<int>& a, const QVector<int>& b) { return a.first() < b.first(); });
    return groups;
}

/** Each bucket member with every later one: the members of an equivalence class. */
inline void groupWholeBucket(const QVector<int>& members, QList<QVector<int>>& groups)
{
    groups.append(members);
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
