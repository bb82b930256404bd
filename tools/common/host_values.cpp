/*
 * Stores and fetches binary values under the current user's key named by HostPlaces, opening the
 * key anew for each call so that no handle is kept.
 */
#include "tools/common/host_values.h"

#include <windows.h>

bool WriteHostValue(const HostPlaces& places, const wchar_t* name, const void* data, std::size_t size)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, places.registryKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    const LONG result =
        RegSetValueExW(key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool ReadHostValue(const HostPlaces& places, const wchar_t* name, void* data, std::size_t size)
{
    DWORD read = static_cast<DWORD>(size);
    // RegGetValueW itself fails for another type or for a value longer than `size`; comparing
    // `read` catches a shorter one.
    return RegGetValueW(HKEY_CURRENT_USER, places.registryKey.c_str(), name, RRF_RT_REG_BINARY, nullptr, data,
                        &read) == ERROR_SUCCESS &&
           read == size;
}
