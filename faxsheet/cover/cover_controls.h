// The Cover Sheet page's controls, each looked up once per sheet, and what
// the dialog item functions do, done on them.
#pragma once
#include <windows.h>

// The page's control with the identifier.
HWND CoverControl(HWND page, int controlId);
// SetDlgItemTextW, SetDlgItemInt ("%d" when signed, else "%u") and
// GetDlgItemTextW on the page's control.
void SetCoverText(HWND page, int controlId, const wchar_t* text);
void SetCoverNumber(HWND page, int controlId, UINT value, bool isSigned);
void GetCoverText(HWND page, int controlId, wchar_t* text, int units);
