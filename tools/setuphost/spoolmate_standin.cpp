// A stand-in for the printer-setup library "Spoolmate.dll": each function
// appends its name and the whole record it was handed to
// "spoolmate-calls.bin" beside the library, and answers from
// "spoolmate-answers.ini" there (section [answers], key = function name;
// 1 when missing).
#include <windows.h>

#include <cstring>

namespace {

constexpr std::size_t kRecordBytes = 5220;
constexpr std::size_t kNameBytes = 32;

HMODULE g_module = nullptr;

void FileBeside(const char* name, char (&path)[MAX_PATH])
{
    GetModuleFileNameA(g_module, path, MAX_PATH);
    char* slash = std::strrchr(path, '\\');
    if (slash != nullptr)
        slash[1] = '\0';
    lstrcatA(path, name);
}

int Record(const char* function, const void* record)
{
    char path[MAX_PATH];
    FileBeside("spoolmate-calls.bin", path);
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        char name[kNameBytes] = {};
        lstrcpynA(name, function, kNameBytes);
        DWORD written = 0;
        WriteFile(file, name, kNameBytes, &written, nullptr);
        WriteFile(file, record, kRecordBytes, &written, nullptr);
        CloseHandle(file);
    }
    char answers[MAX_PATH];
    FileBeside("spoolmate-answers.ini", answers);
    return static_cast<int>(GetPrivateProfileIntA("answers", function, 1, answers));
}

} // namespace

extern "C" int WINAPI InstallPrinter(void* record)
{
    return Record("InstallPrinter", record);
}

extern "C" int WINAPI CheckPrinterInstalled(void* record)
{
    return Record("CheckPrinterInstalled", record);
}

extern "C" int WINAPI UninstallPrinter(void* record)
{
    return Record("UninstallPrinter", record);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}
