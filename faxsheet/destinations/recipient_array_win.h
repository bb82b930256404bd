// The recipient array of a sheet, from its destination list.
#pragma once
#include "faxsheet/destinations/recipient_array.h"

struct SheetContext;

// The destination list's record arrays as the recipient assembly reads them.
RecipientSources RecipientSourcesOf(const SheetContext& context);

// Builds the recipient array in a heap block of its own (free it with
// FreeBlock) and stores the number of recipients in the user count of
// `counts`. The destination list is left as it is, so a save that is tried
// again builds the same array. Null when a block cannot be allocated.
UserRecord* BuildRecipientArray(SheetContext* context);
