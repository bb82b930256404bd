/*
 * Finds the running program's folder and lists a folder's plain files through the ANSI calls.
 */
#include "tools/common/folder_files.h"

#include <windows.h>

#include <algorithm>

std::string ProgramFolderA()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    // Without a separator, npos + 1 wraps to 0 and the result is empty.
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

std::vector<std::string> FilesOf(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry = {};
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(entry.cFileName);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    // The search order depends on the file system.
    std::sort(names.begin(), names.end());
    return names;
}
