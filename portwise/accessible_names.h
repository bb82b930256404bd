// What screen readers say for the installer's controls. A named control
// answers WM_GETOBJECT for its client area with the system's own accessible
// object for it, wrapped so that its name is the string table's text read as
// UTF-16 (whatever the system's ANSI code page can show of it), while every
// other answer is the system object's. Windows screen readers and Wine's
// oleacc both read it that way. The control's text, place, style and
// identifier stay as they are.
#pragma once
#include <windows.h>

// Gives the dialog's control the string `textId` of `module` as its
// accessible name. Returns false when the control is missing or every slot is
// taken (a name is kept in one of a fixed number of slots, from here until
// the control and the last screen reader's reference to it are gone).
bool NameControl(HWND dialog, int controlId, HINSTANCE module, int textId);
