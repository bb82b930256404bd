/*
 * Polls for conditions on this process's visible top-level windows. WaitUntil is the loop under
 * the other waits; they hand it a search or a check that is made afresh at each look. The searches
 * run over a list taken by TopLevelWindows, so a window may vanish between being listed and being
 * tested.
 */
#include "tools/common/window_waiting.h"

namespace ui {

bool WaitUntil(const std::function<bool()>& pred, DWORD timeoutMs, DWORD pollMs)
{
    ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        if (pred())
            return true;
        // The time is checked after the condition, so a sleep that runs past the end is still
        // followed by one last look.
        if (GetTickCount64() >= end)
            return false;
        Sleep(pollMs);
    }
}

DWORD MillisecondsLeft(ULONGLONG deadline)
{
    const ULONGLONG now = GetTickCount64();
    // Comparing first keeps the unsigned subtraction from wrapping to a huge wait once the
    // deadline has passed.
    return now < deadline ? static_cast<DWORD>(deadline - now) : 0;
}

namespace {

BOOL CALLBACK AddVisibleWindowOfThisProcess(HWND window, LPARAM found)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    // TRUE keeps the enumeration going; FALSE would end it at this window.
    return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    EnumWindows(AddVisibleWindowOfThisProcess, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

HWND FindTopLevelWindow(const std::function<bool(HWND)>& wanted)
{
    for (HWND window : TopLevelWindows()) {
        if (wanted(window))
            return window;
    }
    return nullptr;
}

HWND FindWindowWithCaption(const std::wstring& caption, const wchar_t* className)
{
    return FindTopLevelWindow([&](HWND window) {
        // The class is compared first, so windows of another class are not sent a text message
        // that could wait on a busy thread.
        return (!className || ClassName(window) == className) && WindowText(window) == caption;
    });
}

HWND WaitForTopLevel(const std::function<bool(HWND)>& wanted, DWORD timeoutMs, DWORD pollMs)
{
    HWND found = nullptr;
    // The lambda stores what each look found, so after a timeout `found` holds the last look's
    // null.
    WaitUntil([&] { return (found = FindTopLevelWindow(wanted)) != nullptr; }, timeoutMs, pollMs);
    return found;
}

HWND WaitForWindow(const std::wstring& caption, DWORD timeoutMs, const wchar_t* className, DWORD pollMs)
{
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindWindowWithCaption(caption, className)) != nullptr; }, timeoutMs, pollMs);
    return found;
}

HWND WaitForWindowOfClass(const wchar_t* className, DWORD timeoutMs, DWORD pollMs)
{
    return WaitForTopLevel([&](HWND window) { return ClassName(window) == className; }, timeoutMs, pollMs);
}

bool WaitUntilGone(HWND window, DWORD timeoutMs, DWORD pollMs)
{
    return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs, pollMs);
}

}  // namespace ui
