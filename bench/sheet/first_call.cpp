/*
 * Measures how long a process takes to show its first sheet. RunFirstCallProcess starts this
 * program again, waits for it and reads a number from a temporary file; in the child,
 * TimeFirstOpen opens the sheet, waits until it is shown and cancels it. A negative time stands
 * for no sheet and is treated as a failure by the parent.
 */
#include "bench/sheet/first_call.h"

#include <commctrl.h>

#include <atomic>
#include <cstdio>
#include <vector>

#include "bench/sheet/sheet_operations.h"
#include "bench/sheet/stopwatch.h"
#include "tests/support/ui_driver.h"

namespace {

constexpr DWORD kChildTimeoutMs = 120000;

std::wstring ThisProgram()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        // A path that does not fit is cut and the buffer's full size returned, so only a smaller
        // length proves the path complete; otherwise the buffer is doubled.
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size())
            return std::wstring(path.data(), length);
        path.resize(path.size() * 2);
    }
}

std::wstring OutputFile()
{
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH)
        return {};
    // The process id keeps benchmarks that run side by side from sharing a file.
    return std::wstring(folder) + L"sheetbench-first-call-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
}

} // namespace

double TimeFirstOpen(const std::function<INT_PTR()>& call)
{
    // The call returns only after the sheet closes, and the second function closes it, so the two
    // overlap while sharing this value.
    std::atomic<LONGLONG> called{0};
    double milliseconds = -1;
    ui::RunModal(
        [&] {
            called = CounterNow();
            return call();
        },
        [&] {
            HWND sheet = WaitForShownSheet();
            if (sheet == nullptr)
                return;
            milliseconds = MillisecondsBetween(called, CounterNow());
            PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        },
        kChildTimeoutMs);
    return milliseconds;
}

bool RunFirstCallProcess(const std::wstring& arguments, double& milliseconds, std::string& error)
{
    const std::wstring program = ThisProgram();
    const std::wstring output = OutputFile();
    if (program.empty() || output.empty()) {
        error = "cannot name this program or a temporary file";
        return false;
    }
    // A file left from an earlier run must not be read as this child's time.
    DeleteFileW(output.c_str());
    std::wstring commandLine = L"\"" + program + L"\" " + arguments + L" --first-call-out \"" + output + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        error = "cannot start a first-call process";
        return false;
    }
    const DWORD waited = WaitForSingleObject(process.hProcess, kChildTimeoutMs);
    // Stays 1 unless the child ended in time and its code was read.
    DWORD exitCode = 1;
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    else
        GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    FILE* file = _wfopen(output.c_str(), L"rb");
    bool read = false;
    if (file != nullptr) {
        read = std::fscanf(file, "%lf", &milliseconds) == 1;
        std::fclose(file);
        DeleteFileW(output.c_str());
    }
    if (waited != WAIT_OBJECT_0 || exitCode != 0 || !read || milliseconds < 0) {
        error = "a first-call process did not show its sheet";
        return false;
    }
    return true;
}
