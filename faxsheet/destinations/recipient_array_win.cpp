/*
 * Connects the sheet context to the recipient assembly: one function gathers the context's arrays
 * and counts without copying records, the other runs the assembly on them with process heap blocks
 * and hands the new block to the caller.
 */
#include "faxsheet/destinations/recipient_array_win.h"

#include "faxsheet/base/heap_block.h"
#include "faxsheet/core/sheet_context.h"

RecipientSources RecipientSourcesOf(const SheetContext& context)
{
    RecipientSources sources = {};
    sources.chosenStorage = context.destinationUsers;
    sources.chosenStorageBytes = BlockSize(context.destinationUsers);
    sources.chosenCount = context.destinationUserCount;
    sources.typed = context.typedDestinations;
    sources.typedCount = context.typedDestinationCount;
    sources.available = context.availableUsers;
    sources.availableCount = context.availableUserCount;
    sources.groups = context.destinationGroups;
    sources.groupCount = context.destinationGroupCount;
    return sources;
}

UserRecord* BuildRecipientArray(SheetContext* context)
{
    void* storage = nullptr;
    std::int16_t count = 0;
    if (!AssembleRecipientArray(RecipientSourcesOf(*context), ProcessHeapBlocks(), storage, count))
        return nullptr;
    // Reached only on success, so after a failure the count keeps its earlier value.
    context->counts->userCount = count;
    return static_cast<UserRecord*>(storage);
}
