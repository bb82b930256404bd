/*
 * Builds the fax folder under Program Files and copies the package's top-level files there.
 * DeployFaxData first has PrepareFaxFolder create the chain and hand back its path, then walks the
 * source folder with a find handle and copies file by file. A path that does not fit its buffer is
 * refused rather than cut.
 */
#include "portwise/fax_data.h"

#include <shlobj.h>

#include <cstdio>
#include <cstring>

#include "portwise/installer_pauses.h"

namespace {

bool Format(char (&out)[kArgumentSlotBytes], const char* format, const char* a, const char* b = "",
            const char* c = "")
{
    // snprintf returns the length the whole text needed, so 1024 or more for a 1024-byte buffer
    // means it was cut.
    const int written = std::snprintf(out, sizeof out, format, a, b, c);
    return written > 0 && static_cast<std::size_t>(written) < sizeof out;
}

bool CreateFolder(const char* path)
{
    for (int attempt = 0; attempt < kFolderCreationAttempts; ++attempt) {
        // An existing folder counts as made, so a repeated install passes on the first attempt.
        if (CreateDirectoryA(path, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
            return true;
        Sleep(kFolderRetryPauseMs);
    }
    return false;
}

} // namespace

bool PrepareFaxFolder(char (&folder)[kArgumentSlotBytes])
{
    folder[0] = '\0';
    char programFiles[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathA(nullptr, programFiles, CSIDL_PROGRAM_FILES, FALSE))
        return false;
    char path[kArgumentSlotBytes];
    if (!Format(path, "%s\\%s", programFiles, "Generic") || !CreateFolder(path))
        return false;
    // CreateDirectoryA makes only the last level of a path, so each parent must come first.
    if (!Format(path, "%s\\%s\\%s", programFiles, "Generic", "Aurexa") || !CreateFolder(path))
        return false;
    char fax[kArgumentSlotBytes];
    if (!Format(fax, "%s\\%s\\%s\\Fax", programFiles, "Generic", "Aurexa") || !CreateFolder(fax))
        return false;
    std::memcpy(folder, fax, sizeof fax);
    return true;
}

void DeployFaxData(const InstallContext& context)
{
    char faxFolder[kArgumentSlotBytes];
    if (!PrepareFaxFolder(faxFolder))
        return;
    char pattern[kArgumentSlotBytes];
    if (!Format(pattern, "%s\\*.*", context.sourceFolder))
        return;
    WIN32_FIND_DATAA entry = {};
    HANDLE search = FindFirstFileA(pattern, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        char from[kArgumentSlotBytes];
        char to[kArgumentSlotBytes];
        if (!Format(from, "%s\\%s", context.sourceFolder, entry.cFileName) ||
            !Format(to, "%s\\%s", faxFolder, entry.cFileName))
            continue;
        CopyFileA(from, to, FALSE);
        // CopyFileA carries attributes over, and a read-only copy would block its replacement by a
        // later install.
        SetFileAttributesA(to, FILE_ATTRIBUTE_NORMAL);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}
