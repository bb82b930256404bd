// The message box through which the sheet tells the user what to correct.
#pragma once
#include <windows.h>

// Shows string `textId` in a box owned by `owner`, captioned "Error", with an
// OK button and no icon.
void ShowErrorMessage(HWND owner, HINSTANCE instance, int textId);

// Refuses a PSN_APPLY after showing string `textId`: the box comes first, so
// that its own messages cannot overwrite the page's result. Returns TRUE for
// the page procedure to return.
INT_PTR RefuseApply(HWND page, HINSTANCE instance, int textId);
