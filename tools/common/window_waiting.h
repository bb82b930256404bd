// Waiting for the windows of this process: a condition polled until a timeout,
// the time left before a deadline, top-level windows found by caption or class
// (now or once they appear), and a window going away. Every wait has a
// timeout.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/common/window_messages.h"

namespace ui {

constexpr DWORD kPollMs = 20;  // how often a wait looks again, unless told

// Polls (every pollMs) until pred() is true or the timeout passes; pred() is
// asked at least once, also with a timeout of 0.
bool WaitUntil(const std::function<bool()>& pred, DWORD timeoutMs = kTimeoutMs, DWORD pollMs = kPollMs);
// The milliseconds from now until `deadline` (a GetTickCount64 reading); 0 once it has passed.
DWORD MillisecondsLeft(ULONGLONG deadline);

// Visible top-level windows of this process, in z-order.
std::vector<HWND> TopLevelWindows();
// The first of TopLevelWindows for which wanted() is true; null when there is none.
HWND FindTopLevelWindow(const std::function<bool(HWND)>& wanted);
// The first of TopLevelWindows whose caption equals `caption` (and, if given, whose class
// equals className); null when there is none.
HWND FindWindowWithCaption(const std::wstring& caption, const wchar_t* className = nullptr);
// FindTopLevelWindow asked every pollMs until it finds one; null after the timeout.
HWND WaitForTopLevel(const std::function<bool(HWND)>& wanted, DWORD timeoutMs = kTimeoutMs, DWORD pollMs = kPollMs);
// A visible top-level window of this process whose caption equals `caption` (and, if given,
// whose class equals className); null after the timeout.
HWND WaitForWindow(const std::wstring& caption, DWORD timeoutMs = kTimeoutMs, const wchar_t* className = nullptr,
                   DWORD pollMs = kPollMs);
// A visible top-level window of this process of the class, whatever its caption; null after
// the timeout.
HWND WaitForWindowOfClass(const wchar_t* className, DWORD timeoutMs = kTimeoutMs, DWORD pollMs = kPollMs);
// True once `window` is destroyed or hidden; false after the timeout.
bool WaitUntilGone(HWND window, DWORD timeoutMs = kTimeoutMs, DWORD pollMs = kPollMs);

}  // namespace ui
