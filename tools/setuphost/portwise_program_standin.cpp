// A stand-in for the package's program "Portwise.exe": writes the command
// line it was started with to "portwise-commandline.txt" beside it, and the
// width of its pointers in bits ("64" or "32") to "portwise-program-bits.txt".
#include <windows.h>

#include <cstring>

namespace {

bool WriteBeside(const char* name, const char* text)
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* slash = std::strrchr(path, '\\');
    if (slash != nullptr)
        slash[1] = '\0';
    lstrcatA(path, name);
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    WriteFile(file, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
    CloseHandle(file);
    return true;
}

} // namespace

int main()
{
    // The width first: a test reads it once the command line is there.
    WriteBeside("portwise-program-bits.txt", sizeof(void*) == 8 ? "64" : "32");
    return WriteBeside("portwise-commandline.txt", GetCommandLineA()) ? 0 : 1;
}
