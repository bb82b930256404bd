#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace ui {
namespace {

// Answers a leftover modal window the way a user giving up would: a message box by its
// Cancel, No or OK button, a property sheet by Cancel, anything else by WM_CLOSE.
void Dismiss(HWND window)
{
    if (IsMessageBox(window)) {
        // The order matters: a Yes/No/Cancel box gets Cancel, and a Yes/No box, having no Cancel
        // button, gets No.
        for (int id : {IDCANCEL, IDNO, IDOK}) {
            if (HWND button = GetDlgItem(window, id)) {
                Click(button);
                return;
            }
        }
        // Reached by a box with none of the three ids, for example Abort/Retry/Ignore.
        PostMessageW(window, WM_CLOSE, 0, 0);
    } else if (IsPropertySheet(window)) {
        PressSheetButton(window, PSBTN_CANCEL);
    } else {
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
}

// Closes what a failed test left open until `returned` is set. Only enabled windows are
// answered each round: a modal window disables its owner, so this works down the chain from
// the innermost box to the sheet under it.
bool CloseLeftovers(const std::atomic<bool>& returned)
{
    ULONGLONG end = GetTickCount64() + kTimeoutMs;
    while (!returned && GetTickCount64() < end) {
        std::vector<HWND> windows = TopLevelWindows();
        std::vector<HWND> enabled;
        std::copy_if(windows.begin(), windows.end(), std::back_inserter(enabled), IsWindowEnabled);
        // If every window is disabled there is no innermost one to start from, so all of them are
        // tried.
        for (HWND window : enabled.empty() ? windows : enabled)
            Dismiss(window);
        // Dismiss only posts, so the windows need time to react before the next look. With 500 ms
        // a round and a limit of 10000 ms, there are about 20 rounds at most.
        WaitUntil([&] { return returned.load(); }, 500);
    }
    // Reads the flag again, since the call may have returned just as the time ran out.
    return returned;
}

}  // namespace

void CloseMessageBox(const MessageBoxInfo& box, int buttonId)
{
    if (!AnswerMessageBox(box.window, buttonId))
        ADD_FAILURE() << "the message box \"" << box.caption << "\" is still open after pressing button " << buttonId;
}

INT_PTR RunModal(const std::function<INT_PTR()>& call, const std::function<void()>& drive, DWORD timeoutMs)
{
    // Shared while both threads run, hence atomic. `thrown` and `leftOpen` can be plain because
    // the test thread reads them only after join.
    std::atomic<bool> returned{false};
    std::string thrown;
    bool leftOpen = false;
    std::thread driver([&] {
        // An exception leaving a thread function would end the process through std::terminate, so
        // it is kept as text and reported after join.
        try {
            drive();
        } catch (const std::exception& e) {
            thrown = e.what();
        } catch (...) {
            thrown = "an exception that is no std::exception";
        }
        // A drive stopped by a fatal failure (ASSERT_...) has not closed its windows: no use
        // waiting the whole time for them.
        DWORD wait = ::testing::Test::HasFatalFailure() ? std::min<DWORD>(timeoutMs, 1000) : timeoutMs;
        if (WaitUntil([&] { return returned.load(); }, wait))
            return;
        leftOpen = true;
        if (!CloseLeftovers(returned)) {
            std::fprintf(stderr, "RunModal: the modal windows would not close; ending the test process\n");
            // TerminateProcess runs no exit handlers, so the message is flushed by hand.
            std::fflush(stderr);
            TerminateProcess(GetCurrentProcess(), 3);
        }
    });
    INT_PTR result = 0;
    try {
        result = call();
    } catch (...) {
        // The thread must be joined before the exception goes on, as destroying a joinable
        // std::thread ends the process. The flag is set first, or the driver would wait its full
        // time and then start closing windows.
        returned = true;
        driver.join();
        throw;
    }
    returned = true;
    // Also waits for `drive` itself, which the flag does not interrupt when the call returns
    // early.
    driver.join();
    if (!thrown.empty())
        ADD_FAILURE() << "RunModal: the drive function threw: " << thrown;
    if (leftOpen)
        ADD_FAILURE() << "RunModal: modal windows were still open after the drive function returned; closed them";
    return result;
}

}  // namespace ui
