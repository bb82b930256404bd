// Where the library looks for the help control: the path registered for the
// HTML Help control's class. Tests put their recording control there and the
// earlier value back afterwards.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

inline constexpr wchar_t kHelpServerKey[] = L"CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";

// The registered path, or none when no value is registered.
inline std::optional<std::wstring> RegisteredHelpServer()
{
    wchar_t path[1024] = {};
    DWORD size = sizeof path;
    if (RegGetValueW(HKEY_CLASSES_ROOT, kHelpServerKey, nullptr, RRF_RT_REG_SZ, nullptr, path, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(path);
}

// Registers `path` (of `type`), or removes the value for none.
inline void RegisterHelpServer(const std::optional<std::wstring>& path, DWORD type = REG_SZ)
{
    if (!path) {
        RegDeleteKeyValueW(HKEY_CLASSES_ROOT, kHelpServerKey, nullptr);
        return;
    }
    RegSetKeyValueW(HKEY_CLASSES_ROOT, kHelpServerKey, nullptr, type, path->c_str(),
                    static_cast<DWORD>((path->size() + 1) * sizeof(wchar_t)));
}
