// Centring windows on the primary display.
#include "faxsheet/base/center_window.h"

#include <gtest/gtest.h>

namespace {

// Asks an information context, which serves queries and not drawing, for the primary display's
// size in pixels.
SIZE DisplaySize()
{
    HDC display = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
    SIZE size = {GetDeviceCaps(display, HORZRES), GetDeviceCaps(display, VERTRES)};
    DeleteDC(display);
    return size;
}

TEST(CenterWindow, PlacesTheWindowInTheMiddleKeepingItsSize)
{
    const SIZE display = DisplaySize();
    ASSERT_GT(display.cx, 0);
    struct Case {
        int width, height;
    } cases[] = {
        {301, 201},
        {display.cx, display.cy},
        {display.cx + 401, display.cy + 301},  // larger than the display: negative coordinates
    };
    for (const Case& c : cases) {
        // Starts off centre at 5, 7, so a window that is never moved fails the position checks.
        HWND window = CreateWindowExW(0, L"STATIC", L"centred", WS_POPUP | WS_VISIBLE, 5, 7, c.width, c.height,
                                      nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        CenterWindow(window);
        RECT rect = {};
        GetWindowRect(window, &rect);
        DestroyWindow(window);
        // On a 1024 x 768 display the first case expects left (1024 - 301) / 2 = 361 and top 283.
        // The third expects -401 / 2 = -200 and -301 / 2 = -150, since integer division rounds
        // towards zero.
        EXPECT_EQ(rect.left, (display.cx - c.width) / 2) << c.width;
        EXPECT_EQ(rect.top, (display.cy - c.height) / 2) << c.height;
        EXPECT_EQ(rect.right - rect.left, c.width);
        EXPECT_EQ(rect.bottom - rect.top, c.height);
    }
}

TEST(CenterWindow, MovesAChildWithinItsParent)
{
    // The parent exceeds the display by 200 each way, so centring on the parent instead would land
    // the child 100 pixels further right and down than expected.
    const SIZE display = DisplaySize();
    HWND parent = CreateWindowExW(0, L"STATIC", L"parent", WS_POPUP | WS_VISIBLE, 0, 0, display.cx + 200,
                                  display.cy + 200, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, L"STATIC", L"child", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, parent, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    CenterWindow(child);
    RECT rect = {};
    GetWindowRect(child, &rect);
    // Turns both corners from screen into parent coordinates, in which a child is placed.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    DestroyWindow(parent);
    EXPECT_EQ(rect.left, (display.cx - 100) / 2);
    EXPECT_EQ(rect.top, (display.cy - 50) / 2);
}

}  // namespace
