// Messages to the windows of this process from another thread, each sent with
// a timeout, so that a window whose thread is stuck cannot hang the sender;
// and what a window says about itself (its text, its class).
#pragma once
#include <windows.h>

#include <string>

namespace ui {

// The timeout of every send and every wait that is not given one.
constexpr DWORD kTimeoutMs = 10000;

// SendMessageTimeoutW; false when the window did not answer within the timeout
// (`result` is 0 then). Memory that the message points into must be heap
// memory: after a timeout the window may still write to it later, so callers
// leak it then instead of freeing it.
bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr,
          DWORD timeoutMs = kTimeoutMs);
// The answer of Send, or `failed` when the window did not answer.
LRESULT SendOr(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT failed, DWORD timeoutMs = kTimeoutMs);

std::wstring WindowText(HWND window);  // WM_GETTEXT, any length
std::wstring ClassName(HWND window);

}  // namespace ui
