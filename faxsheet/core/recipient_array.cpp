/*
 * Counts and builds the recipient list from the same sources, with the same membership scan over
 * the available users, so that a count and a completed array agree.
 */
#include "faxsheet/core/recipient_array.h"

#include <cstring>

#include "faxsheet/core/group_member_set.h"

int CountRecipients(const RecipientSources& sources)
{
    GroupMemberScan members;
    StartGroupMemberScan(members, sources.groups, sources.groupCount);
    // Added up as int: 20000 chosen and 20000 typed give 40000 here, a total that the 16-bit count
    // of the assembled array cannot hold.
    int count = sources.chosenCount + sources.typedCount;
    for (std::int16_t u = 0; u < sources.availableCount; ++u) {
        if (IsInGroupMemberScan(members, sources.available[u]))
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
    // memcpy must not be given a null pointer, even for zero bytes.
    if (sources.chosenStorageBytes > 0)
        std::memcpy(block, sources.chosenStorage, sources.chosenStorageBytes);
    std::int16_t assembled = sources.chosenCount;

    GroupMemberScan members;
    StartGroupMemberScan(members, sources.groups, sources.groupCount);
    bool complete = true;
    for (std::int16_t t = 0; complete && t < sources.typedCount; ++t)
        complete = AppendRecord(block, assembled, &sources.typed[t], sizeof(UserRecord), heap);
    for (std::int16_t u = 0; complete && u < sources.availableCount; ++u) {
        const UserRecord& user = sources.available[u];
        if (IsInGroupMemberScan(members, user))
            complete = AppendRecord(block, assembled, &user, sizeof(UserRecord), heap);
    }
    // A failed append ends both loops. The partly filled block is released, and `storage` and
    // `count` stay as the caller had them.
    if (!complete) {
        heap.release(block);
        return false;
    }
    storage = block;
    count = assembled;
    return true;
}
