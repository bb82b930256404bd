// Message boxes of this process, found, read and answered from a second
// thread: a message box is a visible top-level "#32770" window whose children
// are only statics and buttons (so neither a property sheet nor a dialog with
// edits or lists).
#pragma once
#include <windows.h>

#include <optional>
#include <string>

#include "tools/common/window_messages.h"

namespace ui {

bool IsMessageBox(HWND window);
// The message text: the static with id 0xFFFF where there is one, else the longest static text.
std::wstring MessageBoxText(HWND box);

struct MessageBoxInfo { HWND window = nullptr; std::wstring caption; std::wstring text; };
std::optional<MessageBoxInfo> WaitForMessageBox(DWORD timeoutMs = kTimeoutMs);
// Clicks that button of the box (or posts its command when the box has no such button)
// and waits until the box is gone; false when it is still open after the timeout.
bool AnswerMessageBox(HWND box, int buttonId = IDOK, DWORD timeoutMs = kTimeoutMs);

}  // namespace ui
