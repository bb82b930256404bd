// Setting up what the host provides, opening the sheet through the real DLL,
// and reading back what the host would read.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fault_guard.h"

namespace harness {

using Bytes = std::vector<std::uint8_t>;

std::wstring SettingsKey(const std::wstring& prefix);
void DeleteSettings(const std::wstring& prefix);
void WriteValue(const std::wstring& prefix, const wchar_t* name, const Bytes& bytes);
std::optional<Bytes> ReadValue(const std::wstring& prefix, const wchar_t* name);
void DeleteValue(const std::wstring& prefix, const wchar_t* name);

// The per-user data folder, with a trailing backslash.
std::wstring DataFolder();
std::optional<Bytes> ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const Bytes& bytes);
// Names of the files in a folder (no "." or "..").
std::vector<std::wstring> FolderFiles(const std::wstring& folder);
// Removes the prefix's user, group and recipient files.
void DeleteDataFiles(const std::wstring& prefix);

// The folder of the running test program, with a trailing backslash.
std::wstring ProgramFolder();

// A loaded copy of the library; unloaded when it goes.
class Library {
public:
    explicit Library(const std::wstring& path);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    bool loaded() const { return module_ != nullptr; }
    HMODULE module() const { return module_; }
    // Calls GetReciverInfo while `drive` gets the sheet window on a second
    // thread (null when the sheet never showed up). Returns the call's result.
    INT_PTR OpenSheet(const std::function<void(HWND sheet)>& drive);

private:
    HMODULE module_;
};

// Types a name and a fax number into the Destination Settings page and
// presses ">", so that the Destination List holds one more recipient. Returns
// whether its row arrived.
bool AddTypedDestination(HWND sheet, const std::wstring& name = L"Typed Recipient",
                         const std::wstring& faxNumber = L"5550100");
// The record the recipient file holds for such a destination.
Bytes TypedRecipientBytes(const std::wstring& name = L"Typed Recipient", const std::wstring& faxNumber = L"5550100");
// AddTypedDestination with its defaults, then OK.
void ConfirmWithTypedDestination(HWND sheet);

// Text of a string resource of the library.
std::wstring LoadText(HMODULE module, int id);

template <typename Record>
Bytes BytesOf(const Record& record)
{
    const auto* at = reinterpret_cast<const std::uint8_t*>(&record);
    return Bytes(at, at + sizeof record);
}

}  // namespace harness
