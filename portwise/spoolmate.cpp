/*
 * Reads the package's INI file into a DriverDescription and hands it to the exported functions of
 * the package's Spoolmate.dll. Install and uninstall both start with ReadPackageDescription, which
 * makes the fax folder, gathers the values and packs the record; only then is the DLL loaded,
 * called and freed. Installing may then start Portwise.exe, while uninstalling goes on to delete
 * the temporary files that the record lists. The static buffers used on the way are shared between
 * calls, so two calls must not overlap.
 */
#include "portwise/spoolmate.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "portwise/fax_data.h"
#include "portwise/installer_pauses.h"

namespace {

constexpr DWORD kIniValueBytes = 1024;  // a value holds at most 1023 characters
// One byte more than a value may need: the system cuts a longer value to the
// buffer's size less one, so only through a larger buffer does a value of
// 1023 characters differ from a cut one.
constexpr DWORD kIniReadBytes = kIniValueBytes + 1;
constexpr DWORD kDebugTextBytes = 40960;
constexpr DWORD kExtendedVersionSize = 156;
constexpr DWORD kPlainVersionSize = 148;

using SpoolmateFunction = int(WINAPI*)(DriverDescription*);

bool PackagePath(char (&path)[kArgumentSlotBytes], const InstallContext& context, const char* name)
{
    const int written = std::snprintf(path, sizeof path, "%s\\%s", context.sourceFolder, name);
    return written > 0 && static_cast<std::size_t>(written) < sizeof path;
}

SpoolmateFunction Find(HMODULE library, const char* name)
{
    return reinterpret_cast<SpoolmateFunction>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// Loads the package's "Spoolmate.dll" by its full path only, never by a
// search of the system's folders.
HMODULE LoadSpoolmate(const InstallContext& context)
{
    char path[kArgumentSlotBytes];
    if (!PackagePath(path, context, "Spoolmate.dll"))
        return nullptr;
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return nullptr;
    // The altered search path makes the DLL's own folder the first place looked in for the
    // libraries it depends on.
    return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace

bool ReadPackageDescription(DriverDescription& record, const InstallContext& context)
{
    char iniPath[kArgumentSlotBytes];
    return PackagePath(iniPath, context, "Spoolmate.ini") && ReadDriverDescription(record, iniPath, context);
}

bool ReadDriverDescription(DriverDescription& record, const char* iniPath, const InstallContext& context)
{
    std::memset(&record, 0, sizeof record);
    char faxFolder[kArgumentSlotBytes];
    // Reading also creates the fax folder, so a folder that cannot be made fails the read, for
    // uninstalling as well.
    if (!PrepareFaxFolder(faxFolder))
        return false;

    char section[96];
    // At most 8 + 63 characters and a terminator, which fits the 96 bytes.
    std::snprintf(section, sizeof section, "PRINTER_%s", context.printerName);
    static char values[kDriverDescriptionKeys][kIniReadBytes];
    DriverDescriptionInput input = {};
    input.faxFolder = faxFolder;
    input.x64 = QuerySystemKind();
    input.connectionType = context.connectionType;
    input.portName = context.portName;
    input.setAsDefault = context.setAsDefault;
    for (std::size_t k = 0; k < kDriverDescriptionKeys; ++k) {
        const DriverDescriptionKey& key = kDriverDescriptionKeyTable[k];
        const DWORD length =
            GetPrivateProfileStringA(section, key.key, key.fallback, values[k], kIniReadBytes, iniPath);
        // Longer than a value may be, or cut by the system: refused.
        if (length >= kIniValueBytes)
            return false;
        // The input only points into the static array; PackDriverDescription copies the texts
        // before a later read overwrites them.
        input.values[k] = values[k];
    }
    return PackDriverDescription(input, record);
}

bool QuerySystemKind()
{
    SYSTEM_INFO system = {};
    using NativeInfo = void(WINAPI*)(LPSYSTEM_INFO);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    auto native = kernel != nullptr ? reinterpret_cast<NativeInfo>(reinterpret_cast<void*>(
                                          GetProcAddress(kernel, "GetNativeSystemInfo")))
                                    : nullptr;
    // GetSystemInfo reports x86 to a 32-bit process on x64 Windows; GetNativeSystemInfo gives the
    // real architecture.
    if (native != nullptr)
        native(&system);
    else
        GetSystemInfo(&system);

    OSVERSIONINFOEXA version = {};
    version.dwOSVersionInfoSize = kExtendedVersionSize;
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version))) {
        // A system that refuses the extended structure may still accept the plain one, which is
        // its leading part; the platform id lies in both.
        version.dwOSVersionInfoSize = kPlainVersionSize;
        if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version)))
            return false;
    }
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
           system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
}

int InstallWithSpoolmate(const InstallContext& context)
{
    static DriverDescription record;
    if (!ReadPackageDescription(record, context))
        return 0;
    int result = 0;
    // The result stays 0 when the DLL or its export is missing, which PortwiseMain takes as a
    // failed install.
    if (HMODULE library = LoadSpoolmate(context)) {
        if (SpoolmateFunction install = Find(library, "InstallPrinter"))
            result = install(&record);
        FreeLibrary(library);
    }
    Sleep(kAfterInstallPauseMs);
    // The program is started only on x64 Windows, after the pause and whatever the install
    // returned.
    if (QuerySystemKind())
        StartPortwiseProgram(context, record);
    return result;
}

int UninstallWithSpoolmate(const InstallContext& context)
{
    static DriverDescription record;
    if (!ReadPackageDescription(record, context))
        return 1;
    if (HMODULE library = LoadSpoolmate(context)) {
        SpoolmateFunction check = Find(library, "CheckPrinterInstalled");
        if (check != nullptr && check(&record) == 1) {
            if (SpoolmateFunction uninstall = Find(library, "UninstallPrinter"))
                uninstall(&record);
        }
        // Freed before the files are deleted, since Windows does not delete a DLL that is still
        // loaded.
        FreeLibrary(library);
    }
    DeleteTemporaryFiles(record, context);
    return 1;
}

void DeleteTemporaryFiles(const DriverDescription& record, const InstallContext& context)
{
    static char names[kTemporaryNameSlots][kTemporaryNameBytes];
    const int count = ListTemporaryFiles(record.tmpDepFiles, names);
    for (int i = 0; i < count; ++i) {
        char path[kArgumentSlotBytes];
        // A name whose full path would not fit is passed over, so a cut path never reaches
        // DeleteFileA.
        if (PackagePath(path, context, names[i]))
            DeleteFileA(path);
    }
}

void StartPortwiseProgram(const InstallContext& context, const DriverDescription& record)
{
    char commandLine[kArgumentSlotBytes];
    // The quotes keep a folder with spaces in one piece; usbString follows as the program's
    // arguments.
    const int written =
        std::snprintf(commandLine, sizeof commandLine, "\"%s\\Portwise.exe\" %s", context.sourceFolder,
                      record.usbString);
    if (written <= 0 || static_cast<std::size_t>(written) >= sizeof commandLine)
        return;
    WinExec(commandLine, SW_HIDE);
    // The command line goes in as an argument, not as the format, so percent signs in it are
    // printed as they are.
    DebugPrint("%s", commandLine);
    Sleep(kAfterProgramPauseMs);
}

void DebugPrint(const char* format, ...)
{
    static char text[kDebugTextBytes];
    va_list arguments;
    va_start(arguments, format);
    wvsprintfA(text, format, arguments);
    va_end(arguments);
    OutputDebugStringA(text);
}
