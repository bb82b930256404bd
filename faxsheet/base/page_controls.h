// The controls of a dialog page by identifier, each asked for once. The
// platform finds a control by listing the page's children at every call
// (under Wine a round trip to the window server, some 80 µs), and a page that
// updates a dozen controls per change would pay that a dozen times.
#pragma once
#include <windows.h>

constexpr int kMostPageControls = 48;

struct PageControls {
    int count;
    int ids[kMostPageControls];
    HWND handles[kMostPageControls];
};

// GetDlgItem's answer for the page's control, kept in `controls` the first
// time (a control is not kept when it is missing or the table is full).
HWND PageControl(HWND page, PageControls& controls, int controlId);
