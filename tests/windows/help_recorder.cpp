// Built as help_recorder.dll: records the calls of the help control's entry.
#include <windows.h>
#include <htmlhelp.h>

#include <cwchar>

#define HELP_RECORDER_BUILD
#include "tests/windows/help_recorder.h"

namespace {

// Keeps a copy of the first 32 help calls in a fixed array, so a test can look at them after the
// caller has moved on. The entry fills one record per call and returns null. The exported
// functions then count the records, hand out pointers into the array, and reset the count. A
// pointer handed out earlier sees new data once calls are recorded after a reset.
constexpr int kKept = 32;
RecordedHelpCall g_calls[kKept];
int g_count = 0;

void CopyText(wchar_t* to, std::size_t units, const wchar_t* from)
{
    if (from == nullptr) {
        to[0] = 0;
        return;
    }
    wcsncpy(to, from, units - 1);
    to[units - 1] = 0;
}

} // namespace

extern "C" HWND WINAPI RecordHtmlHelp(HWND window, LPCWSTR file, UINT command, DWORD_PTR data)
{
    if (g_count >= kKept)
        return nullptr;
    RecordedHelpCall& call = g_calls[g_count++];
    call = {};
    call.window = window;
    CopyText(call.file, 600, file);
    call.command = command;
    call.data = data;
    if (command == HH_DISPLAY_TEXT_POPUP && data != 0) {
        call.popup = *reinterpret_cast<const HH_POPUP*>(data);
        CopyText(call.font, 64, call.popup.pszFont);
    } else if (command == HH_TP_HELP_WM_HELP && data != 0) {
        const auto* table = reinterpret_cast<const DWORD*>(data);
        // The closing (0, 0) pair is copied and counted too: a table of 5, 9, 0, 0 gives 4
        // entries. Without such a pair, copying stops at 256.
        int at = 0;
        while (at + 2 <= 256) {
            call.table[at] = table[at];
            call.table[at + 1] = table[at + 1];
            at += 2;
            if (table[at - 2] == 0 && table[at - 1] == 0)
                break;
        }
        call.tableEntries = at;
    }
    return nullptr;
}

extern "C" int WINAPI RecordedHelpCallCount()
{
    return g_count;
}

extern "C" const RecordedHelpCall* WINAPI RecordedHelpCallAt(int index)
{
    return index >= 0 && index < g_count ? &g_calls[index] : nullptr;
}

extern "C" void WINAPI ForgetHelpCalls()
{
    g_count = 0;
}
