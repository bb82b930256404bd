// setuphost: plays the driver package's setup program around Portwise. It
// lays out a package folder from the sample (a readable "Spoolmate.ini",
// sample fax data, and recording stand-ins for "Spoolmate.dll" and
// "Portwise.exe"), calls PortwiseMain or UnportwiseMain with an argument
// string, and prints what the printer-setup library was handed, field by
// field, the program's command line and what the fax data folder holds.
//
//   setuphost install ["ARGS"] [--scripted DIR]   default ARGS: SETUP%PACKAGE%\/USB/OFF
//   setuphost remove ["ARGS"]                     default ARGS: %PACKAGE%
//   (%PACKAGE% stands for the package folder)
//
// With --scripted, a second thread plays the user of the installer's dialogs:
// it saves a PNG of each into DIR, chooses TCP/IP in the connection dialog,
// takes the selected port, and for the wait for the USB device plugs in the
// printer (adds "Aurexa FAX" to the spooler; removed again at the end).

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "portwise/driver_description.h"
#include "tools/common/folder_files.h"
#include "tools/setuphost/scripted_installer.h"

namespace {

// A fresh package folder: the sample's files, the stand-ins, no records.
bool LayOutPackage(const std::string& sample, const std::string& package)
{
    CreateDirectoryA(package.c_str(), nullptr);
    for (const std::string& name : FilesOf(package)) {
        SetFileAttributesA((package + "\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA((package + "\\" + name).c_str());
    }
    const std::vector<std::string> names = FilesOf(sample);
    for (const std::string& name : names) {
        if (!CopyFileA((sample + "\\" + name).c_str(), (package + "\\" + name).c_str(), FALSE))
            return false;
    }
    return !names.empty();
}

std::string Replace(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at; (at = text.find(what)) != std::string::npos;)
        text.replace(at, what.size(), with);
    return text;
}

void PrintRecord(const char* function, const DriverDescription& record)
{
    std::printf("Spoolmate.dll %s was handed:\n", function);
    std::printf("  faxFolder          %s\n", record.faxFolder);
    for (std::size_t k = 0; k < kDriverDescriptionKeys; ++k) {
        const DriverDescriptionKey& key = kDriverDescriptionKeyTable[k];
        std::printf("  %-18s %s\n", key.key, reinterpret_cast<const char*>(&record) + key.offset);
    }
    std::printf("  environment        %s\n", record.environment);
    std::printf("  portName           \"%s\"\n", record.portName);
    std::printf("  connectionType     %u (%s)\n", record.connectionType, record.connectionType == 0 ? "USB" : "TCP/IP");
    std::printf("  setAsDefault       %u\n", record.setAsDefault);
}

void PrintCalls(const std::string& package)
{
    HANDLE file = CreateFileA((package + "\\spoolmate-calls.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::printf("Spoolmate.dll was not called\n");
        return;
    }
    for (;;) {
        char name[32] = {};
        static DriverDescription record;
        DWORD read = 0;
        if (!ReadFile(file, name, sizeof name, &read, nullptr) || read != sizeof name)
            break;
        if (!ReadFile(file, &record, sizeof record, &read, nullptr) || read != sizeof record)
            break;
        name[31] = '\0';
        PrintRecord(name, record);
    }
    CloseHandle(file);
}

void PrintProgram(const std::string& package)
{
    const std::string path = package + "\\portwise-commandline.txt";
    for (int i = 0; i < 30 && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(100);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::printf("Portwise.exe was not started\n");
        return;
    }
    char line[2048] = {};
    DWORD read = 0;
    ReadFile(file, line, sizeof line - 1, &read, nullptr);
    CloseHandle(file);
    std::printf("Portwise.exe was started as: %s\n", line);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || (std::strcmp(argv[1], "install") != 0 && std::strcmp(argv[1], "remove") != 0)) {
        std::printf("usage: setuphost install [\"ARGS\"] [--scripted DIR]   default ARGS: SETUP%%PACKAGE%%\\/USB/OFF\n"
                    "       setuphost remove [\"ARGS\"]                     default ARGS: %%PACKAGE%%\n"
                    "       (%%PACKAGE%% stands for the package folder; --scripted saves a PNG of each\n"
                    "       installer dialog into DIR and answers it)\n");
        return 2;
    }
    const bool install = std::strcmp(argv[1], "install") == 0;
    std::string shots;
    std::vector<std::string> rest;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scripted") == 0 && i + 1 < argc)
            shots = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    const std::string folder = ProgramFolderA();
    const std::string package = folder + "package folder";
    if (!LayOutPackage(folder + "package-sample", package)) {
        std::printf("setuphost: cannot lay out %s\n", package.c_str());
        return 1;
    }
    std::string arguments = !rest.empty() ? rest[0] : install ? "SETUP%PACKAGE%\\/USB/OFF" : "%PACKAGE%";
    arguments = Replace(arguments, "%PACKAGE%", package);

    HMODULE portwise = LoadLibraryA((folder + "Portwise.dll").c_str());
    using Entry = int(WINAPI*)(HWND, DWORD, const char*);
    auto entry = portwise != nullptr ? reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(
                                           portwise, install ? "PortwiseMain" : "UnportwiseMain")))
                                     : nullptr;
    if (entry == nullptr) {
        std::printf("setuphost: cannot load Portwise.dll\n");
        return 1;
    }
    std::printf("%s(\"%s\")\n", install ? "PortwiseMain" : "UnportwiseMain", arguments.c_str());
    ScriptedInstaller* scripted = shots.empty() ? nullptr : StartScriptedInstaller(shots);
    const int result = entry(nullptr, 0, arguments.c_str());
    FinishScriptedInstaller(scripted);
    std::printf("returned %d\n", result);
    PrintCalls(package);
    if (install)
        PrintProgram(package);

    char programFiles[MAX_PATH] = {};
    SHGetSpecialFolderPathA(nullptr, programFiles, CSIDL_PROGRAM_FILES, FALSE);
    const std::string faxFolder = std::string(programFiles) + "\\Generic\\Aurexa\\Fax";
    std::printf("%s holds:", faxFolder.c_str());
    for (const std::string& name : FilesOf(faxFolder))
        std::printf(" %s", name.c_str());
    std::printf("\npackage folder holds:");
    for (const std::string& name : FilesOf(package))
        std::printf(" %s", name.c_str());
    std::printf("\n");
    FreeLibrary(portwise);
    return result == 0 ? 0 : 3;
}
