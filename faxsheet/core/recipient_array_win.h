// The recipient array of a sheet in a heap block of its own.
#pragma once
#include "faxsheet/base/settings_records.h"
#include "faxsheet/core/recipient_array.h"

// Builds the recipient array of `sources` in a heap block of its own (free it
// with FreeBlock) and stores the number of recipients in the user count of
// `counts`. The sources are left as they are, so a save that is tried again
// builds the same array. Null when a block cannot be allocated.
UserRecord* BuildRecipientArray(const RecipientSources& sources, CountRecord& counts);
