/*
 * Puts obstacles in the way of a save, so that writing the recipient file or a settings value
 * fails, and clears them away afterwards. SaveFaultCases pairs each obstacle's texts with a
 * factory; the object it creates changes nothing until Make is called, which sets the obstacle up
 * and reports whether it took hold. Release undoes it, and the destructors call Release as well. A
 * handle or flag in each object records whether there is something to undo, so Release may be
 * called twice or without Make. The read-only folder depends on Wine running on a Linux host.
 */
#include "tests/windows/save_faults.h"

#include <windows.h>
#include <sddl.h>

#include "tests/support/ui_driver.h"
#include "tests/windows/sheet_harness.h"

namespace harness {

namespace {

// The recipient file held open without sharing, as another program might.
class HeldFile : public SaveFault {
public:
    explicit HeldFile(std::wstring path) : path_(std::move(path)) {}
    ~HeldFile() override { Release(); }
    bool Make() override
    {
        // OPEN_ALWAYS creates the file if it is missing, so the fault also works before a first
        // save. Share mode 0 makes other opens fail until the handle is closed.
        handle_ = CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
        return handle_ != INVALID_HANDLE_VALUE;
    }
    void Release() override
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
        // Keeps a second Release, such as the destructor's, from closing a handle value the system
        // may have given out again.
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    std::wstring path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Only Wine's kernel32 exports this function, so on Windows itself the result is an empty string,
// which ReadOnlyFolder::Make takes as "not possible here".
std::wstring UnixPath(const std::wstring& path)
{
    using ToUnix = char*(CDECL*)(const wchar_t*);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix == nullptr)
        return L"";
    char* unixPath = toUnix(path.c_str());
    if (unixPath == nullptr)
        return L"";
    const std::string narrow = unixPath;
    // The string comes from the process heap and belongs to the caller, so it is freed once
    // copied.
    HeapFree(GetProcessHeap(), 0, unixPath);
    return std::wstring(narrow.begin(), narrow.end());
}

// Runs a shell command of the host system (Wine starts Unix programs too) and
// waits until it is done. The handle of a Unix program may be signalled
// before it is, so the command leaves a mark when it ends.
void RunHostCommand(const std::wstring& command)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring mark = std::wstring(temp) + L"host-command-done";
    // A mark left from an earlier command would end the wait at once.
    DeleteFileW(mark.c_str());
    // The semicolon makes the mark appear even if the command fails, so callers must check the
    // effect themselves. The command stands inside double quotes and must not contain any.
    std::wstring commandLine = L"Z:\\bin\\sh -c \"" + command + L"; touch '" + UnixPath(mark) + L"'\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, hence the pointer to a modifiable string.
    if (!CreateProcessW(L"Z:\\bin\\sh", &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ui::WaitUntil([&] { return GetFileAttributesW(mark.c_str()) != INVALID_FILE_ATTRIBUTES; }, 10000);
    DeleteFileW(mark.c_str());
}

// The folder must end in a backslash, as the probe's name is simply appended. CREATE_NEW fails on
// an existing file, so an old probe is deleted first.
bool CanCreateFileIn(const std::wstring& folder)
{
    const std::wstring probe = folder + L"probe.tmp";
    DeleteFileW(probe.c_str());
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    DeleteFileW(probe.c_str());
    return true;
}

// The data folder made read-only for everyone, its owner and the
// administrator included (Linux's immutable attribute: the tests run as root,
// for whom permission bits change nothing).
class ReadOnlyFolder : public SaveFault {
public:
    ReadOnlyFolder() : folder_(DataFolder()), unixFolder_(UnixPath(DataFolder())) {}
    ~ReadOnlyFolder() override { Release(); }
    bool Make() override
    {
        if (unixFolder_.empty())
            return false;
        // Set before the command runs, so that Release lifts the attribute even when the probe
        // below reports failure.
        made_ = true;
        RunHostCommand(L"chattr +i '" + unixFolder_ + L"'");
        return !CanCreateFileIn(folder_);
    }
    void Release() override
    {
        if (!made_)
            return;
        made_ = false;
        RunHostCommand(L"chattr -i '" + unixFolder_ + L"'");
    }

private:
    std::wstring folder_;
    std::wstring unixFolder_;
    bool made_ = false;
};

// A file where the data folder should be: the folder is missing and cannot be
// created.
class BlockedFolder : public SaveFault {
public:
    BlockedFolder() : folder_(DataFolder())
    {
        // The name is needed bare because a file is to take it; the places below that need a
        // separator add it themselves.
        folder_.pop_back();  // no trailing backslash
    }
    ~BlockedFolder() override { Release(); }
    bool Make()
    {
        // The contents are kept in memory first, since the files are then deleted:
        // RemoveDirectoryW removes only an empty folder.
        for (const std::wstring& name : FolderFiles(folder_ + L"\\"))
            moved_.push_back({name, *ReadFileBytes(folder_ + L"\\" + name)});
        for (const auto& file : moved_)
            DeleteFileW((folder_ + L"\\" + file.first).c_str());
        RemoveDirectoryW(folder_.c_str());
        WriteFileBytes(folder_, Bytes{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r'});
        made_ = true;
        // With a file bearing the name, creating the folder has to fail, and that is the proof
        // that the fault holds.
        return !CreateDirectoryW(folder_.c_str(), nullptr);
    }
    void Release() override
    {
        if (!made_)
            return;
        made_ = false;
        // The file must go first, or the folder could not take its name back and the kept files
        // would have nowhere to go.
        DeleteFileW(folder_.c_str());
        CreateDirectoryW(folder_.c_str(), nullptr);
        for (const auto& file : moved_)
            WriteFileBytes(folder_ + L"\\" + file.first, file.second);
        moved_.clear();
    }

private:
    std::wstring folder_;
    std::vector<std::pair<std::wstring, Bytes>> moved_;
    bool made_ = false;
};

// The settings key may be read but not written.
class ReadOnlyKey : public SaveFault {
public:
    explicit ReadOnlyKey(std::wstring key) : key_(std::move(key)) {}
    ~ReadOnlyKey() override { Release(); }
    bool Make() override
    {
        // The text grants everyone read access (KR) and nothing more; P keeps entries inherited
        // from the parent key from adding write access.
        made_ = SetAccess(L"D:P(A;;KR;;;WD)");
        HKEY key = nullptr;
        const bool writable = RegOpenKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS;
        if (writable)
            RegCloseKey(key);
        // Both are needed: a failed open alone could also mean that the key does not exist.
        return made_ && !writable;
    }
    void Release() override
    {
        if (made_)
            SetAccess(L"D:P(A;;KA;;;WD)");
        made_ = false;
    }

private:
    bool SetAccess(const wchar_t* descriptorText)
    {
        HKEY key = nullptr;
        // Creates the key if it is missing and asks only for the right to change its access list.
        // An owner keeps that right, so Release can get in after Make has taken write access away.
        if (RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, WRITE_DAC, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return false;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        bool set = ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptorText, SDDL_REVISION_1, &descriptor,
                                                                         nullptr) &&
                   RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
        // The descriptor is allocated by the conversion; if that failed it is still null, which
        // LocalFree accepts.
        LocalFree(descriptor);
        RegCloseKey(key);
        return set;
    }

    std::wstring key_;
    bool made_ = false;
};

}  // namespace

// The second text names what cannot be written: the recipient file in the first three cases, a
// registry value in the last. The factories capture their strings by copy, so the cases stay
// usable after prefix is gone.
std::vector<SaveFaultCase> SaveFaultCases(const std::wstring& prefix)
{
    const std::wstring recipientFile = DataFolder() + prefix + L"REC.DAT";
    return {
        {"the recipient file held open by another program", L"the recipient file " + recipientFile,
         [recipientFile] { return std::make_unique<HeldFile>(recipientFile); }},
        {"a read-only data folder", L"the recipient file " + recipientFile,
         [] { return std::make_unique<ReadOnlyFolder>(); }},
        {"a missing data folder that cannot be created", L"the recipient file " + recipientFile,
         [] { return std::make_unique<BlockedFolder>(); }},
        {"a settings key that may not be written", L"the value \"CoverPagePout\" under HKEY_CURRENT_USER\\" + SettingsKey(prefix),
         [prefix] { return std::make_unique<ReadOnlyKey>(SettingsKey(prefix)); }},
    };
}

}  // namespace harness
