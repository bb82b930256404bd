// Where the host and the library meet: the model prefix taken from the
// library's file name, the registry key, the data folder and the driver folder.
#pragma once
#include <string>

struct HostPlaces {
    std::wstring dllPath;       // the library as given
    std::wstring modelPrefix;   // "AX100" for ...\AX100REC.dll
    std::wstring registryKey;   // below HKEY_CURRENT_USER: SoftWare\VIZUV\<prefix>
    std::wstring dataFolder;    // <local app data>\PCFAXDAT\ (trailing backslash)
    std::wstring driverFolder;  // the folder the host installs the driver files to (trailing backslash)
};

// The library file's name without folder and extension, upper-cased, with
// every "REC" removed (also one that forms where a removal joins the rest).
std::wstring ModelPrefixOf(const std::wstring& dllPath);

// The folder of the running program, with a trailing backslash.
std::wstring ExeFolder();

// Fills `places` for the library at `dllPath` and creates the data and driver
// folders. Returns false with a reason when a folder cannot be found or made.
bool FindHostPlaces(const std::wstring& dllPath, HostPlaces& places, std::string& error);
