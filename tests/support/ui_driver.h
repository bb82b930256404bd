// Drives real windows of this process by messages from a second thread, for the tests.
//
// The window driving itself is the tools' (tools/common: window_messages.h,
// window_waiting.h, window_driver.h, list_rows.h, message_boxes.h, and
// SaveWindowBitmap of window_shot.h), in this same namespace: every wait has a
// timeout, and every message that could block is sent with one, so a window
// that never appears (or never answers) fails the test instead of hanging it.
// What this header adds reports to GoogleTest: closing a message box that must
// close, and RunModal, which shows a modal window on the test thread while a
// drive function works it from a second thread.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <functional>

#include "tools/common/list_rows.h"
#include "tools/common/message_boxes.h"
#include "tools/common/window_driver.h"
#include "tools/common/window_shot.h"

namespace ui {

// Saves a window to a 24-bit .bmp file, copied from the window's DC as the tools' window
// shots are (PrintWindow for a hidden window, or when the copy fails); returns success.
using ::SaveWindowBitmap;

// Clicks that button (or sends its command when the box has no such button) and waits until
// the box is gone; adds a test failure when it stays.
void CloseMessageBox(const MessageBoxInfo& box, int buttonId = IDOK);

// Runs `call` (which shows a modal window) on the calling thread while `drive` runs on a
// second thread. When `drive` returns, waits up to timeoutMs for `call` to return; if modal
// windows are still open then, it adds a test failure and closes them: message boxes first,
// then Cancel on property sheets, then WM_CLOSE to the other top-level windows of the
// process. An exception thrown by `drive` is caught and reported as a test failure. If
// nothing closes the windows, the process ends with exit code 3 rather than hang.
// Returns call()'s result.
INT_PTR RunModal(const std::function<INT_PTR()>& call, const std::function<void()>& drive, DWORD timeoutMs = kTimeoutMs);

}  // namespace ui
