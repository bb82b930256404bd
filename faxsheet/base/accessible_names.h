// What screen readers say for a control. A named control answers
// WM_GETOBJECT for its client area with the system's own accessible object
// for it, wrapped so that the name (and, where one is given, the description)
// comes from here while every other answer is the system object's. Windows
// screen readers and Wine's oleacc both read it that way. The control's text,
// place, style and identifier stay as they are.
#pragma once
#include <windows.h>

// Makes a control's description when a screen reader asks for it: fills
// `text` (`units` long, NUL-terminated) and says whether there is one.
using AccessibleTextMaker = bool (*)(HWND control, wchar_t* text, int units);

// Gives `control` the string `nameId` of `instance` as its accessible name,
// with a closing colon (and the spaces before it) left out, so a label's text
// names its box; and `describe`'s text, when given, as its description.
// Returns false when the control is missing or cannot carry the name.
bool NameControl(HWND control, HINSTANCE instance, int nameId, AccessibleTextMaker describe = nullptr);

// A control of a dialog and the string that names it.
struct ControlName {
    int controlId;
    int nameId;
};

// NameControl for each of the dialog's controls in `names`.
void NameControls(HWND dialog, HINSTANCE instance, const ControlName* names, int count);

template <int N>
void NameControls(HWND dialog, HINSTANCE instance, const ControlName (&names)[N])
{
    NameControls(dialog, instance, names, N);
}

// Tells screen readers when what the control's description maker says now
// differs from what it said when last asked here.
void UpdateAccessibleDescription(HWND control);
