// The counter of the Destination Settings page and the state of its arrows.
#pragma once
#include <windows.h>

struct SheetContext;

// Recounts the recipients that the Destination List stands for into
// `recipientCount`, shows "n / 50", enables ">" below 50 when both boxes hold
// text or the User/Group List has a current row, and enables "<" when there
// are recipients or chosen groups.
void UpdateDestinationCount(HWND page, SheetContext* context);
