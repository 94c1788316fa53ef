// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QHash>
#include <QList>
#include <QVector>

#include <algorithm>

namespace Velmar {
namespace Devices {
namespace Validation {

/**
 * The frame of every duplicate search. Comparing each device with every later one grows with
 * the square of a plant, so the devices are first put into buckets of equal key (a key that
 * differs rules a collision out), and only the members of one bucket are compared, by
 * @p searchBucket(members, groups) with the members' positions in list order. A device only
 * ever collides within its bucket, so which devices are already reported is a matter of the
 * bucket alone; sorting the groups by their first member restores the order in which a search
 * over the whole list finds them.
 */
template <typename Key, typename KeyOf, typename SearchBucket>
QList<QVector<int>> findDuplicateGroups(int count, KeyOf keyOf, SearchBucket searchBucket)
{
    // Bucket numbers in order of first appearance, then the positions of each bucket side by
    // side in one array (a counting sort): no comparison sort and no list per bucket.
    QHash<Key, int> bucketOfKey;
    bucketOfKey.reserve(count);
    QVector<int> bucketOf(count);
    QVector<int> sizes;
    for (int position = 0; position < count; ++position) {
        const Key key = keyOf(position);
        auto found = bucketOfKey.find(key);
        if (found == bucketOfKey.end()) {
            found = bucketOfKey.insert(key, sizes.size());
            sizes.append(0);
        }
        bucketOf[position] = found.value();
        ++sizes[found.value()];
    }
    bucketOfKey.clear();

    QVector<int> starts(sizes.size() + 1, 0);
    for (int bucket = 0; bucket < sizes.size(); ++bucket)
        starts[bucket + 1] = starts.at(bucket) + sizes.at(bucket);
    QVector<int> next = starts;
    QVector<int> positions(count);
    for (int position = 0; position < count; ++position)
        positions[next[bucketOf.at(position)]++] = position;

    QList<QVector<int>> groups;
    QVector<int> members;
    for (int bucket = 0; bucket < sizes.size(); ++bucket) {
        if (sizes.at(bucket) < 2)
            continue;
        members.clear();
        for (int i = starts.at(bucket); i < starts.at(bucket + 1); ++i)
            members.append(positions.at(i));
        searchBucket(members, groups);
    }
    std::sort(groups.begin(), groups.end(),
              [](const QVector<int>& a, const QVector<int>& b) { return a.first() < b.first(); });
    return groups;
}

/**
 * The search by a pair test alone: each member not yet reported starts a group with every
 * later member for which @p same(first, later) holds, in list order.
 */
template <typename Same>
void searchEveryPair(const QVector<int>& members, Same same, QList<QVector<int>>& groups)
{
    QVector<bool> reported(members.size(), false);
    QVector<int> group;
    for (int i = 0; i + 1 < members.size(); ++i) {
        if (reported.at(i))
            continue;
        group.clear();
        for (int j = i + 1; j < members.size(); ++j) {
            if (!same(members.at(i), members.at(j)))
                continue;
            if (group.isEmpty()) {
                group.append(members.at(i));
                reported[i] = true;
            }
            group.append(members.at(j));
            reported[j] = true;
        }
        if (!group.isEmpty())
            groups.append(group);
    }
}

/** The positions 0 to @p count - 1: the whole list as one bucket. */
inline QVector<int> everyPosition(int count)
{
    QVector<int> positions(count);
    for (int i = 0; i < count; ++i)
        positions[i] = i;
    return positions;
}

/** Each bucket member with every later one: the members of an equivalence class. */
inline void groupWholeBucket(const QVector<int>& members, QList<QVector<int>>& groups)
{
    groups.append(members);
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
