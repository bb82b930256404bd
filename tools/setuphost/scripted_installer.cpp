#include "tools/setuphost/scripted_installer.h"

#include <windows.h>

#include <cstdio>

#include "tools/common/spooler_printer.h"
#include "tools/common/wide_text.h"
#include "tools/common/window_driver.h"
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
    return ui::FindWindowWithCaption(WideFromUtf8(kPrinterName));
}

void Shot(ScriptedInstaller& session, HWND dialog, const char* name)
{
    // Gives the dialog time to draw itself before its pixels are copied.
    Sleep(400);
    const std::string path = session.shotsFolder + "\\" + name;
    const std::wstring wide(path.begin(), path.end());
    std::printf("scripted: %s %s\n", SaveWindowShot(dialog, wide) ? "saved" : "could not save", path.c_str());
}

DWORD WINAPI Run(void* parameter)
{
    auto& session = *static_cast<ScriptedInstaller*>(parameter);
    HWND answered = nullptr;
    while (InterlockedCompareExchange(&session.finished, 0, 0) == 0) {
        HWND dialog = FindInstallerDialog();
        if (dialog == nullptr || dialog == answered) {
            Sleep(100);
            continue;
        }
        answered = dialog;
        if (GetDlgItem(dialog, 1000) != nullptr) {
            Shot(session, dialog, "portwise-connection.png");
            ui::Press(GetDlgItem(dialog, 1001));
            std::printf("scripted: chose TCP/IP\n");
            ui::PostCommand(dialog, IDOK);
        } else if (GetDlgItem(dialog, 1004) != nullptr) {
            Shot(session, dialog, "portwise-port.png");
            const std::string port = Utf8FromWide(ui::WindowText(GetDlgItem(dialog, 1004)));
            std::printf("scripted: took the port %s\n", port.c_str());
            ui::PostCommand(dialog, IDOK);
        } else if (GetDlgItem(dialog, 1008) != nullptr) {
            Shot(session, dialog, "portwise-usb-wait.png");
            session.pluggedIn = AddSpoolerPrinter(kPrinterName);  // the fax device appears
            std::printf("scripted: %s\n", session.pluggedIn ? "plugged in the printer \"Aurexa FAX\""
                                                             : "could not add the printer");
            if (!session.pluggedIn)
                ui::PostCommand(dialog, IDCANCEL);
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
