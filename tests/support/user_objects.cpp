#include "tests/support/user_objects.h"

#include <windows.h>

namespace ui {

namespace {

constexpr unsigned kFirstHandle = 0x0020;
constexpr unsigned kLastHandle = 0xFFEF;

// Asking whether a slot that is not this process's holds a window goes to the
// Wine server (some 150 us a slot, seconds for the table). A window of this
// process lets it read its window procedure without that trip; for other
// slots the answer is 0 at once.
bool IsOwnWindow(HWND window)
{
    if (GetWindowLongPtrW(window, GWLP_WNDPROC) == 0 || !IsWindow(window))
        return false;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

// GetIconInfo answers for icons and cursors of this process only, with
// copies of the image's bitmaps that the caller frees.
bool IsOwnIcon(HICON icon)
{
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info))
        return false;
    if (info.hbmColor != nullptr)
        DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr)
        DeleteObject(info.hbmMask);
    return true;
}

}  // namespace

int LiveUserObjects()
{
    int live = 0;
    for (unsigned low = kFirstHandle; low <= kLastHandle; low += 2) {
        const auto handle = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(low));
        if (IsOwnWindow(static_cast<HWND>(handle)))
            ++live;
        if (IsMenu(static_cast<HMENU>(handle)))
            ++live;
        if (IsOwnIcon(static_cast<HICON>(handle)))
            ++live;
    }
    return live;
}

}  // namespace ui
