// The recipient property sheet: its pages and the call that shows it.
#pragma once
#include <windows.h>
#include <prsht.h>

// The library's module instance, stored when the process attaches it.
extern HINSTANCE g_moduleInstance;

// Shows the modal two-page sheet and returns the property sheet's result
// unchanged (-1 when it cannot be shown).
INT_PTR ShowRecipientSheet(HWND owner, HINSTANCE instance);

HPROPSHEETPAGE CreateSheetPage(HINSTANCE instance, int dialogId, int titleId, DLGPROC pageProc, void* context);
