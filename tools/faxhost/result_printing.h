// Shows what the host reads back after the sheet has closed.
#pragma once
#include <cstdint>

#include "tools/common/host_places.h"

// Prints the sheet's result and, when it is positive, "CountPout", that many
// recipients from the recipient file and the cover sheet settings from
// "CoverPagePout"; otherwise "cancelled: nothing written".
void PrintSheetResult(std::intptr_t result, const HostPlaces& places);
