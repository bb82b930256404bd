/*
 * Sends messages that give up after a timeout, and reads a window's text and class. Send is the
 * base: SendOr turns its failure into a value of the caller's choice, and WindowText uses it for
 * both the length and the text. ClassName asks the system directly and sends no message.
 */
#include "tools/common/window_messages.h"

#include <algorithm>

namespace ui {

bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, DWORD timeoutMs)
{
    DWORD_PTR answer = 0;
    bool answered = SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, timeoutMs, &answer) != 0;
    if (result)
        *result = answered ? static_cast<LRESULT>(answer) : 0;
    return answered;
}

LRESULT SendOr(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT failed, DWORD timeoutMs)
{
    LRESULT result = 0;
    return Send(window, message, wParam, lParam, &result, timeoutMs) ? result : failed;
}

std::wstring WindowText(HWND window)
{
    LRESULT length = 0;
    if (!Send(window, WM_GETTEXTLENGTH, 0, 0, &length))
        return {};
    // The text may grow between the two messages: grow the buffer until it has room to spare.
    for (size_t size = static_cast<size_t>(std::max<LRESULT>(length, 0)) + 2;; size *= 2) {
        auto* buffer = new wchar_t[size]();
        LRESULT copied = 0;
        if (!Send(window, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer), &copied))
            return {};  // leaks `buffer`: see Send
        // The count is clamped so that an odd answer cannot read past the buffer.
        std::wstring text(buffer, std::clamp<size_t>(copied, 0, size - 1));
        delete[] buffer;
        // A completely filled buffer may hold a cut text, so it is tried again at double size:
        // length 5 gives size 7, 5 copied units return, 6 lead to size 14.
        if (text.size() + 1 < size)
            return text;
    }
}

std::wstring ClassName(HWND window)
{
    wchar_t name[256] = {};
    int length = GetClassNameW(window, name, 256);
    return std::wstring(name, length > 0 ? length : 0);
}

}  // namespace ui
