// The sheet's help, shown by the scripted session: F1 on one control (its
// popup text) and the sheet's Help button (the help viewer at the page's
// topic). Each is pictured when the help control shows it, then closed.
#pragma once
#include <windows.h>

#include <string>

// `page` is the sheet's current page and `controlId` a control of it with a
// popup topic. The pictures are help-popup.png and help-page.png in
// `shotsFolder` (with a trailing separator). Returns false when a window was
// shown but its picture could not be saved.
bool ShowSheetHelp(HWND sheet, HWND page, int controlId, const std::wstring& shotsFolder);
