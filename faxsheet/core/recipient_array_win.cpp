/*
 * Assembles the recipients on the process heap and sets the user count only on success, so a
 * failed call leaves `counts` unchanged.
 */
#include "faxsheet/core/recipient_array_win.h"

#include "faxsheet/base/heap_block.h"

UserRecord* BuildRecipientArray(const RecipientSources& sources, CountRecord& counts)
{
    void* storage = nullptr;
    std::int16_t count = 0;
    if (!AssembleRecipientArray(sources, ProcessHeapBlocks(), storage, count))
        return nullptr;
    counts.userCount = count;
    return static_cast<UserRecord*>(storage);
}
