/*
 * Builds keystrokes as INPUT records and hands each press or text to SendInput as one batch, so
 * other input cannot slip in between its events. Success there means only that the events were
 * queued. WaitForKeysHandled closes that gap with a marker key and a message hook on the window's
 * thread, which reports back through one shared flag. Callers bring the window to the foreground
 * first, since the events carry no target window.
 */
#include "tools/common/keyboard_input.h"

#include <atomic>
#include <iterator>
#include <vector>

#include "tools/common/window_waiting.h"

namespace ui {
namespace {

// The keys whose scan code comes with the extended prefix (E0) on a real
// keyboard; the system tells them from their keypad twins by it.
bool IsExtendedKey(WORD key)
{
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
    case VK_INSERT:
    case VK_DELETE:
    case VK_APPS:
    case VK_DIVIDE:
    case VK_RCONTROL:
    case VK_RMENU:
        return true;
    default:
        return false;
    }
}

INPUT KeyEvent(WORD key, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(key) ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

bool SendEvents(std::vector<INPUT>& events)
{
    // SendInput returns how many events it inserted, so a partly taken batch counts as failure.
    return SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT)) == events.size();
}

// Set by the message hook of WaitForKeysHandled when F24 comes up.
std::atomic<bool> g_lastKeyTaken{false};

LRESULT CALLBACK WatchForLastKey(int code, WPARAM removal, LPARAM message)
{
    const MSG* taken = reinterpret_cast<const MSG*>(message);
    // PM_REMOVE leaves out messages that are only peeked at and stay in the queue. `message` is
    // read as an MSG only after the code check.
    if (code == HC_ACTION && removal == PM_REMOVE && taken->message == WM_KEYUP && taken->wParam == VK_F24)
        g_lastKeyTaken = true;
    return CallNextHookEx(nullptr, code, removal, message);
}

}  // namespace

bool WaitForKeysHandled(HWND window, DWORD timeoutMs)
{
    // A hook without a module handle works only for a thread of this process.
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, WatchForLastKey, nullptr, GetWindowThreadProcessId(window, nullptr));
    if (hook == nullptr)
        return false;
    // Cleared before the press, or a flag left by an earlier wait would end this one at once.
    g_lastKeyTaken = false;
    const bool taken = PressKey(VK_F24) && WaitUntil([] { return g_lastKeyTaken.load(); }, timeoutMs);
    UnhookWindowsHookEx(hook);
    return taken;
}

bool BringToForeground(HWND window, DWORD timeoutMs)
{
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    return WaitUntil(
        [&] {
            // Asked again on each poll while another window is in front. Being in front is not
            // enough: the thread's own active window is checked too.
            if (GetForegroundWindow() != window)
                SetForegroundWindow(window);
            GUITHREADINFO info = {};
            info.cbSize = sizeof info;
            return GetForegroundWindow() == window && GetGUIThreadInfo(thread, &info) && info.hwndActive == window;
        },
        timeoutMs);
}

bool PressKey(WORD key, std::initializer_list<WORD> modifiers)
{
    // Modifiers are released in reverse order: A with {VK_CONTROL, VK_SHIFT} gives Ctrl down,
    // Shift down, A down, A up, Shift up, Ctrl up.
    std::vector<INPUT> events;
    for (WORD modifier : modifiers)
        events.push_back(KeyEvent(modifier, false));
    events.push_back(KeyEvent(key, false));
    events.push_back(KeyEvent(key, true));
    for (auto modifier = std::rbegin(modifiers); modifier != std::rend(modifiers); ++modifier)
        events.push_back(KeyEvent(*modifier, true));
    return SendEvents(events);
}

bool TypeKeys(const std::wstring& text)
{
    std::vector<INPUT> events;
    for (wchar_t character : text) {
        for (bool up : {false, true}) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            // `wVk` stays 0, as KEYEVENTF_UNICODE demands. A character outside the BMP goes as its
            // two surrogates, four events in all.
            input.ki.wScan = character;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            events.push_back(input);
        }
    }
    return SendEvents(events);
}

}  // namespace ui
