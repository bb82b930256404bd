#include "tools/setuphost/scripted_installer.h"

#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <cstring>

#include "tools/faxhost/file_writing.h"
#include "tools/faxhost/window_shot.h"

struct ScriptedInstaller {
    std::string shotsFolder;
    HANDLE thread = nullptr;
    volatile LONG finished = 0;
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
    Sleep(400);
    const std::string path = session.shotsFolder + "\\" + name;
    const std::wstring wide(path.begin(), path.end());
    std::printf("scripted: %s %s\n", SaveWindowShot(dialog, wide) ? "saved" : "could not save", path.c_str());
}

void Press(HWND dialog, int id)
{
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(GetDlgItem(dialog, id), BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &ignored);
}

// The fax device "appears": a printer of that name in the spooler, on Wine's
// PostScript driver with a small description.
bool PlugInPrinter()
{
    char ppd[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, ppd);
    lstrcatA(ppd, "aurexa-demo.ppd");
    const char text[] =
        "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
        "*LanguageEncoding: ISOLatin1\n*PCFileName: \"AUREXA.PPD\"\n*Manufacturer: \"Demo\"\n*Product: \"(Aurexa)\"\n"
        "*PSVersion: \"(3010) 0\"\n*ModelName: \"Aurexa Demo\"\n*NickName: \"Aurexa Demo\"\n"
        "*DefaultPageSize: Letter\n*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
        "*DefaultPageRegion: Letter\n*PageRegion Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
        "*DefaultImageableArea: Letter\n*ImageableArea Letter/Letter: \"18 36 594 756\"\n"
        "*DefaultPaperDimension: Letter\n*PaperDimension Letter/Letter: \"612 792\"\n";
    const std::wstring ppdWide(ppd, ppd + std::strlen(ppd));
    if (!WriteFileBytes(ppdWide, text, sizeof text - 1))
        return false;
    DRIVER_INFO_3A driver = {};
    driver.cVersion = 3;
    driver.pName = const_cast<char*>("Aurexa Demo PS");
    driver.pDriverPath = const_cast<char*>("wineps.drv");
    driver.pDataFile = ppd;
    driver.pConfigFile = const_cast<char*>("wineps.drv");
    AddPrinterDriverExA(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES);
    PRINTER_INFO_2A printer = {};
    printer.pPrinterName = const_cast<char*>(kPrinterName);
    printer.pPortName = const_cast<char*>("FILE:");
    printer.pDriverName = const_cast<char*>("Aurexa Demo PS");
    printer.pPrintProcessor = const_cast<char*>("WinPrint");
    printer.pDatatype = const_cast<char*>("RAW");
    HANDLE added = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
    if (added == nullptr)
        return false;
    ClosePrinter(added);
    return true;
}

void UnplugPrinter()
{
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSA defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (OpenPrinterA(const_cast<char*>(kPrinterName), &printer, &defaults)) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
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
            session.pluggedIn = PlugInPrinter();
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
    InterlockedExchange(&session->finished, 1);
    if (session->thread != nullptr) {
        WaitForSingleObject(session->thread, INFINITE);
        CloseHandle(session->thread);
    }
    if (session->pluggedIn)
        UnplugPrinter();
    delete session;
}
