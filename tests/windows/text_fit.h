// Whether the texts of a dialog's controls fit them at the display's DPI; see
// text_fit.cpp for how each kind of control is measured.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace text_fit {

// A text that does not fit: where, what, and the two sizes in pixels.
struct Finding {
    std::wstring dialog;
    std::wstring language;
    int control;
    std::wstring text;
    SIZE needs;
    SIZE has;
};

// Measures every text of the dialog's controls; returns those that do not fit.
std::vector<Finding> TextsThatDoNotFit(HWND dialog, const std::wstring& dialogName, const std::wstring& language,
                                       UINT dpi);

// One line per finding: dialog, language, control id, DPI, text and sizes.
std::string Describe(const std::vector<Finding>& findings, UINT dpi);
// The text in ASCII for messages, "?" for any other character.
std::string Ascii(const std::wstring& text);

}  // namespace text_fit
