/*
 * Gives the tests direct access to what the fax sheet reads and writes, through plain Windows
 * calls, so that results are checked apart from the library's own storage code. Registry and file
 * helpers turn a model prefix into a key or path, and set up, read back or remove the data there.
 * Library loads the DLL and runs its exported sheet function while a caller's function works the
 * window. The typed-destination helpers enter a recipient through the controls and build the
 * record bytes a save should produce from it.
 */
#include "tests/windows/sheet_harness.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include "tests/support/ui_driver.h"

namespace harness {

std::wstring SettingsKey(const std::wstring& prefix)
{
    return L"SoftWare\\VIZUV\\" + prefix;
}

void DeleteSettings(const std::wstring& prefix)
{
    // With an empty prefix the tree delete would start at the shared parent key and take every
    // model's settings with it.
    if (!prefix.empty()) {
        RegDeleteTreeW(HKEY_CURRENT_USER, SettingsKey(prefix).c_str());
        return;
    }
    // An empty prefix keeps its values in the parent key of every other prefix.
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"SoftWare\\VIZUV", 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        // Only the values named here are removed, so another value stored under an empty prefix
        // would survive from test to test until it is added.
        for (const wchar_t* name : {L"CoverPageUI", L"CoverPagePout", L"CountInfo", L"CountPout", L"DriverPath"})
            RegDeleteValueW(key, name);
        RegCloseKey(key);
    }
}

void WriteValue(const std::wstring& prefix, const wchar_t* name, const Bytes& bytes)
{
    HKEY key;
    // Opens the key or creates it with any missing levels. A failed assertion leaves only this
    // function; the calling test runs on.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey(prefix).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// A missing key, a missing value and a value of another type than REG_BINARY all come back as no
// value.
std::optional<Bytes> ReadValue(const std::wstring& prefix, const wchar_t* name)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKey(prefix).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD size = 0;
    DWORD type = 0;
    std::optional<Bytes> value;
    // The first query has no buffer and only reports the size; the second fetches the data.
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        Bytes bytes(size);
        if (RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size) == ERROR_SUCCESS && type == REG_BINARY)
            value = bytes;
    }
    RegCloseKey(key);
    return value;
}

void DeleteValue(const std::wstring& prefix, const wchar_t* name)
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, SettingsKey(prefix).c_str(), name);
}

std::wstring DataFolder()
{
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
    return std::wstring(folder) + L"\\PCFAXDAT\\";
}

std::optional<Bytes> ReadFileBytes(const std::wstring& path)
{
    // Sharing read and write lets the file be read while another program has it open for writing,
    // if that program shares reading in turn.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    Bytes bytes(GetFileSize(file, nullptr));
    DWORD read = 0;
    // An empty file gives an empty result, which callers can tell from the no-value result of a
    // file that could not be opened.
    if (!bytes.empty())
        ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    // Cuts the buffer to what was really read, so a short or failed read does not pass off zeros
    // as content.
    bytes.resize(read);
    return bytes;
}

void WriteFileBytes(const std::wstring& path, const Bytes& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot write the test file";
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    // Checked after the close, so a failed write does not leave the file locked for the tests that
    // follow.
    ASSERT_EQ(written, bytes.size());
}

// The folder must end in a backslash, because the search pattern is simply appended. Names come
// without their path, and subfolders are listed too.
std::vector<std::wstring> FolderFiles(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

void DeleteDataFiles(const std::wstring& prefix)
{
    // The folder is created here as well, so a test can place files in it before the sheet was
    // ever opened.
    CreateDirectoryW(DataFolder().c_str(), nullptr);
    for (const wchar_t* ending : {L"USER.DAT", L"GROUP.DAT", L"REC.DAT"})
        DeleteFileW((DataFolder() + prefix + ending).c_str());
}

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    // Adding one keeps the separator. Without any separator the search result wraps to 0 and the
    // folder is empty.
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

Library::Library(const std::wstring& path) : module_(LoadLibraryW(path.c_str())) {}

Library::~Library()
{
    if (module_ != nullptr)
        FreeLibrary(module_);
}

INT_PTR Library::OpenSheet(const std::function<void(HWND sheet)>& drive)
{
    using Export = INT_PTR(WINAPI*)();
    // The name must match the export letter for letter, odd spelling included.
    auto getReciverInfo = reinterpret_cast<Export>(GetProcAddress(module_, "GetReciverInfo"));
    if (getReciverInfo == nullptr) {
        ADD_FAILURE() << "GetReciverInfo is not exported";
        // Differs from the 1 and 0 that the tests expect for OK and Cancel, so a missing export
        // cannot pass for either.
        return -2;
    }
    return ui::RunModal([&] { return getReciverInfo(); },
                        [&] {
                            HWND sheet = ui::WaitForSheet(L"Destination Settings");
                            if (sheet == nullptr) {
                                ADD_FAILURE() << "the sheet did not show up";
                                return;
                            }
                            drive(sheet);
                        });
}

bool AddTypedDestination(HWND sheet, const std::wstring& name, const std::wstring& faxNumber)
{
    HWND page = ui::SheetPage(sheet, 0);
    HWND destinations = GetDlgItem(page, 3804);
    // Counted before the click, because success means exactly one row more than this. The result
    // is false when that row does not appear in time.
    const int before = ui::ListRowCount(destinations);
    ui::SetText(GetDlgItem(page, 3806), name);
    ui::SetText(GetDlgItem(page, 3808), faxNumber);
    ui::Click(GetDlgItem(page, 3802));
    return ui::WaitUntil([&] { return ui::ListRowCount(destinations) == before + 1; });
}

// The name starts at byte 16 and the number at byte 544, each character as two bytes, low byte
// first; the rest stays zero. A "5" at the start of the number gives 0x35, 0x00 at 544 and 545. A
// name may have at most 264 characters before it would run into the number, and a number at most
// 198 before the record ends.
Bytes TypedRecipientBytes(const std::wstring& name, const std::wstring& faxNumber)
{
    Bytes record(940, 0);
    for (std::size_t i = 0; i < name.size(); ++i) {
        record[16 + 2 * i] = static_cast<std::uint8_t>(name[i] & 0xFF);
        record[16 + 2 * i + 1] = static_cast<std::uint8_t>(name[i] >> 8);
    }
    for (std::size_t i = 0; i < faxNumber.size(); ++i) {
        record[544 + 2 * i] = static_cast<std::uint8_t>(faxNumber[i] & 0xFF);
        record[544 + 2 * i + 1] = static_cast<std::uint8_t>(faxNumber[i] >> 8);
    }
    return record;
}

void ConfirmWithTypedDestination(HWND sheet)
{
    EXPECT_TRUE(AddTypedDestination(sheet));
    ui::PressSheetButton(sheet, PSBTN_OK);
}

std::wstring LoadText(HMODULE module, int id)
{
    const wchar_t* text = nullptr;
    // With a buffer size of 0 LoadStringW hands back a pointer into the module's resource, where
    // the text need not end in a zero, so the length is needed for the copy. An unknown id gives
    // an empty string.
    const int length = LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, length) : std::wstring();
}

}  // namespace harness
