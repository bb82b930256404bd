/*
 * Loads one profile file whole into a string, from disk or from the program's own resources.
 * ReadProfileFile picks the source by whether a folder is given, so callers use the same file
 * names for both.
 */
#include "tools/common/profile_files.h"

#include <windows.h>

namespace {

bool ReadFolderFile(const std::wstring& folder, const wchar_t* name, std::string& text)
{
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    path += name;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    // Files of 16 MiB or more are refused, which also keeps the size within the DWORD that
    // ReadFile takes.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < 16 * 1024 * 1024;
    if (ok) {
        text.assign(static_cast<std::size_t>(size.QuadPart), '\0');
        DWORD read = 0;
        // An empty file counts as read; otherwise anything short of the full size is a failure.
        ok = size.QuadPart == 0 || (ReadFile(file, &text[0], static_cast<DWORD>(size.QuadPart), &read, nullptr) &&
                                    read == size.QuadPart);
    }
    CloseHandle(file);
    return ok;
}

// The program stores each sample file as an RCDATA resource named after it.
bool ReadEmbeddedFile(const wchar_t* name, std::string& text)
{
    HRSRC found = FindResourceW(nullptr, name, RT_RCDATA);
    if (found == nullptr)
        return false;
    HGLOBAL loaded = LoadResource(nullptr, found);
    // Resource memory belongs to the loaded module, so it is copied out and needs no release.
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return false;
    text.assign(static_cast<const char*>(bytes), SizeofResource(nullptr, found));
    return true;
}

} // namespace

bool ReadProfileFile(const std::wstring& folder, const wchar_t* name, std::string& text)
{
    // A missing file must not leave the previous file's content behind.
    text.clear();
    return folder.empty() ? ReadEmbeddedFile(name, text) : ReadFolderFile(folder, name, text);
}
