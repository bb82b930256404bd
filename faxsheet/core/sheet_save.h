// Saving the sheet's results for the host.
#pragma once

struct SheetContext;

// Completes the recipient array and writes "CoverPagePout", "CountPout" and the
// recipient file. Either all three hold the new results and true is returned,
// or the earlier values and file are left as they were and false is returned.
// Saves of the same model in other processes wait for each other (up to
// kSaveLockWaitMilliseconds; past that the save fails), and each failure
// leaves one line in the debugger output.
bool SaveSheetResults(SheetContext* context);
