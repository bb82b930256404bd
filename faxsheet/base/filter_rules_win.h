// Filters run by the owner of an edit box on each change of its text: the
// characters the box does not accept are removed and the caret is put where
// the first of them stood. A text that passes is left alone, caret and
// selection included.
#pragma once
#include <windows.h>

#include <cstdint>

void FilterDialText(HWND dialog, int boxId);
void FilterEmailText(HWND dialog, int boxId);
void FilterPlainText(HWND dialog, int boxId);

// The number at the start of a box's text, read through the ANSI code page.
std::int32_t TextToNumber(const wchar_t* text);
