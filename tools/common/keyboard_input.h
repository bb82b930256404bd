// Keys pressed as on the keyboard, through SendInput: they go to the window
// with the keyboard focus in the foreground window, after the input already
// waiting there, and pass through the dialog manager, the accelerators and
// the controls' own key handling as a user's keystrokes do. SendInput only
// queues them: wait for what a key does before the next that depends on it.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <string>

#include "tools/common/window_messages.h"

namespace ui {

// Makes the top-level window the foreground window, so that the keys reach
// its thread, and waits until it is that thread's active window.
bool BringToForeground(HWND window, DWORD timeoutMs = kTimeoutMs);
// Presses and releases the key with the modifier keys (VK_SHIFT, VK_CONTROL,
// VK_MENU) held down around it. False when the system took fewer events.
bool PressKey(WORD key, std::initializer_list<WORD> modifiers = {});
// Each character pressed and released as a Unicode keystroke (VK_PACKET):
// the focused control gets WM_CHAR for it.
bool TypeKeys(const std::wstring& text);
// Waits until the thread of `window` has handled every key sent before: one
// more key that nothing here uses (F24) is sent, and the wait ends once that
// thread's message loop takes it, so the keys before it have been handled.
// For a key whose work leaves nothing to wait for.
bool WaitForKeysHandled(HWND window, DWORD timeoutMs = kTimeoutMs);

}  // namespace ui
