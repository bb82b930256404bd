/*
 * Joins three sources into one recipient array: chosen records first, then typed ones, then
 * available users who belong to a listed group; the counting function applies the same membership
 * test without allocating.
 */
#include "faxsheet/destinations/recipient_array.h"

#include <cstring>

#include "faxsheet/destinations/group_membership.h"

int CountRecipients(const RecipientSources& sources)
{
    // A user in several groups adds one, but a chosen user who is also a group member counts
    // twice: 2 chosen, 1 typed and 3 members give 6.
    int count = sources.chosenCount + sources.typedCount;
    for (std::int16_t u = 0; u < sources.availableCount; ++u) {
        if (IsMemberOfAny(sources.available[u], sources.groups, sources.groupCount))
            ++count;
    }
    return count;
}

bool AssembleRecipientArray(const RecipientSources& sources, const BlockHeap& heap, void*& storage,
                            std::int16_t& count)
{
    void* block = heap.allocate(sources.chosenStorageBytes);
    if (block == nullptr)
        return false;
    if (sources.chosenStorageBytes > 0)
        std::memcpy(block, sources.chosenStorage, sources.chosenStorageBytes);
    std::int16_t assembled = sources.chosenCount;

    bool complete = true;
    for (std::int16_t t = 0; complete && t < sources.typedCount; ++t)
        complete = AppendRecord(block, assembled, &sources.typed[t], sizeof(UserRecord), heap);
    for (std::int16_t u = 0; complete && u < sources.availableCount; ++u) {
        const UserRecord& user = sources.available[u];
        if (IsMemberOfAny(user, sources.groups, sources.groupCount))
            complete = AppendRecord(block, assembled, &user, sizeof(UserRecord), heap);
    }
    if (!complete) {
        heap.release(block);
        return false;
    }
    // The outputs are written only on success, so after a failure the caller's values are
    // unchanged and there is nothing to release.
    storage = block;
    count = assembled;
    return true;
}
