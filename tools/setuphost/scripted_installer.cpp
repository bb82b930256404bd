/*
 * Answers dialogs of its own process from a worker thread. The thread polls for a visible
 * top-level window with the expected title, tells by its control ids which dialog it is, saves a
 * picture and then responds. Starting allocates the session that both threads share; finishing
 * raises its flag, waits for the thread, undoes the printer and frees the session.
 */
#include "tools/setuphost/scripted_installer.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "tools/common/spooler_printer.h"
#include "tools/common/window_shot.h"

struct ScriptedInstaller {
    std::string shotsFolder;
    HANDLE thread = nullptr;
    // Raised by the finishing thread and polled by the worker, on both sides through Interlocked
    // calls.
    volatile LONG finished = 0;
    // Written by the worker and read by the finishing thread only after the wait for the worker,
    // so it needs no lock.
    bool pluggedIn = false;
};

namespace {

constexpr char kPrinterName[] = "Aurexa FAX";

HWND FindInstallerDialog()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM result) {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            char text[64] = {};
            GetWindowTextA(window, text, sizeof text);
            // The process test keeps out windows of other programs that carry the same title.
            if (process == GetCurrentProcessId() && IsWindowVisible(window) && std::strcmp(text, kPrinterName) == 0) {
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void Shot(ScriptedInstaller& session, HWND dialog, const char* name)
{
    // Gives the dialog time to draw itself before its pixels are copied.
    Sleep(400);
    const std::string path = session.shotsFolder + "\\" + name;
    const std::wstring wide(path.begin(), path.end());
    std::printf("scripted: %s %s\n", SaveWindowShot(dialog, wide) ? "saved" : "could not save", path.c_str());
}

void Press(HWND dialog, int id)
{
    DWORD_PTR ignored = 0;
    // Sent rather than posted, so the click is normally handled before the caller goes on; the
    // wait for an unresponsive dialog is limited to 5 seconds.
    SendMessageTimeoutA(GetDlgItem(dialog, id), BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &ignored);
}

DWORD WINAPI Run(void* parameter)
{
    auto& session = *static_cast<ScriptedInstaller*>(parameter);
    // The last dialog handled, so that one still open at the next poll is not answered twice.
    HWND answered = nullptr;
    // Exchanging 0 for 0 changes nothing; it serves as an atomic read of the flag.
    while (InterlockedCompareExchange(&session.finished, 0, 0) == 0) {
        HWND dialog = FindInstallerDialog();
        if (dialog == nullptr || dialog == answered) {
            Sleep(100);
            continue;
        }
        answered = dialog;
        if (GetDlgItem(dialog, 1000) != nullptr) {
            Shot(session, dialog, "portwise-connection.png");
            Press(dialog, 1001);
            std::printf("scripted: chose TCP/IP\n");
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        } else if (GetDlgItem(dialog, 1004) != nullptr) {
            Shot(session, dialog, "portwise-port.png");
            char port[128] = {};
            GetDlgItemTextA(dialog, 1004, port, sizeof port);
            std::printf("scripted: took the port %s\n", port);
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        } else if (GetDlgItem(dialog, 1008) != nullptr) {
            Shot(session, dialog, "portwise-usb-wait.png");
            // This dialog gets no OK: the new printer is the response, and only a failure to add
            // it cancels the dialog.
            session.pluggedIn = AddSpoolerPrinter(kPrinterName);  // the fax device appears
            std::printf("scripted: %s\n", session.pluggedIn ? "plugged in the printer \"Aurexa FAX\""
                                                             : "could not add the printer");
            if (!session.pluggedIn)
                PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    }
    return 0;
}

} // namespace

ScriptedInstaller* StartScriptedInstaller(const std::string& shotsFolder)
{
    auto* session = new ScriptedInstaller;
    session->shotsFolder = shotsFolder;
    CreateDirectoryA(shotsFolder.c_str(), nullptr);
    session->thread = CreateThread(nullptr, 0, Run, session, 0, nullptr);
    return session;
}

void FinishScriptedInstaller(ScriptedInstaller* session)
{
    if (session == nullptr)
        return;
    // The flag must be raised before the wait, or the worker would keep polling and the wait would
    // not end.
    InterlockedExchange(&session->finished, 1);
    if (session->thread != nullptr) {
        WaitForSingleObject(session->thread, INFINITE);
        CloseHandle(session->thread);
    }
    if (session->pluggedIn)
        DeleteSpoolerPrinter(kPrinterName);
    // Freed last, since the worker uses the session until it exits.
    delete session;
}
