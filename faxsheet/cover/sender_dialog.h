// The Sender Information dialog: edits the sender block of the working cover
// sheet record in place, on OK only.
#pragma once
#include <windows.h>

// Dialog 3100's procedure; the creation parameter is the sheet context.
INT_PTR CALLBACK SenderDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
