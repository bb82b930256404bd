/*
 * Derives the places a host shares with the library from the library's path alone. FindHostPlaces
 * takes the prefix from ModelPrefixOf, appends it to the settings root, then finds and creates the
 * two folders; ExeFolder stands apart and looks only at the running program.
 */
#include "tools/common/host_places.h"

#include <windows.h>
#include <shlobj.h>

#include "faxsheet/base/host_contract.h"

std::wstring ModelPrefixOf(const std::wstring& dllPath)
{
    const std::size_t slash = dllPath.find_last_of(L"\\/:");
    std::wstring name = slash == std::wstring::npos ? dllPath : dllPath.substr(slash + 1);
    const std::size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    // Upper-casing comes before the search below, which matches capitals only: "ax100rec" becomes
    // "AX100REC", then "AX100".
    if (!name.empty())
        CharUpperBuffW(&name[0], static_cast<DWORD>(name.size()));
    // Each search restarts at the beginning: "RERECC" loses its middle and becomes "REC", which
    // the next pass removes, leaving an empty prefix.
    for (std::size_t at = name.find(L"REC"); at != std::wstring::npos; at = name.find(L"REC"))
        name.erase(at, 3);
    return name;
}

std::wstring ExeFolder()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    const std::size_t slash = folder.find_last_of(L"\\/");
    // When the path cannot be read, its length is 0 and the result is an empty string.
    folder.erase(slash == std::wstring::npos ? 0 : slash + 1);
    return folder;
}

bool FindHostPlaces(const std::wstring& dllPath, HostPlaces& places, std::string& error)
{
    places.dllPath = dllPath;
    places.modelPrefix = ModelPrefixOf(dllPath);
    places.registryKey = kSettingsKeyRoot + places.modelPrefix;

    wchar_t localAppData[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, localAppData))) {
        error = "the local application data folder is unknown";
        return false;
    }
    const std::wstring base = localAppData;
    places.dataFolder = base + L"\\" FAX_DATA_FOLDER "\\";
    // The driver files (the cover sheet template, the logo and the help file)
    // go where a driver installation of this host would put them.
    places.driverFolder = base + L"\\FaxDriver\\";

    for (const std::wstring* folder : {&places.dataFolder, &places.driverFolder}) {
        // A folder left by an earlier run counts as success.
        if (!CreateDirectoryW(folder->c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            error = "cannot create a folder in the local application data folder";
            return false;
        }
    }
    return true;
}
