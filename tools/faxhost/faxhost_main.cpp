// faxhost: plays the fax driver's user interface around GetReciverInfo.
// It stores a profile (address book, sender, paper, cover sheet template)
// where the library looks for it, shows the sheet, and prints what the
// driver would read back.

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "faxsheet/base/host_contract.h"
#include "tools/common/host_places.h"
#include "tools/common/profile_reading.h"
#include "tools/common/record_writing.h"
#include "tools/common/utf_text.h"
#include "tools/common/wide_text.h"
#include "tools/faxhost/console_output.h"
#include "tools/faxhost/result_printing.h"
#include "tools/faxhost/scripted_session.h"
#include "tools/faxhost/session_report.h"

namespace {

constexpr wchar_t kDefaultLibrary[] = L"AX100REC.dll";

// What the command line asks for. `shotsFolder` may be relative until wmain passes it through
// FullPath, and an empty `dllPath` is filled in by ParseOptions.
struct HostOptions {
    std::wstring profileFolder;  // empty: the embedded sample profile
    std::wstring dllPath;
    std::wstring shotsFolder = L".";
    bool scripted = false;
};

// The whole text is the format string, with the two file endings pasted in as literals, so a
// percent sign in any of them would have to be doubled.
void PrintUsage()
{
    Print("usage: faxhost [--profile DIR] [--dll PATH] [--scripted] [--shots DIR]\n"
                "  --profile DIR  read users.txt, groups.txt, sender.txt, paper.txt, template.ini and,\n"
                "                 if there, logo.bmp and help.chm from DIR (default: the sample profile\n"
                "                 built into faxhost.exe, with the built help file); a DIR\n"
                "                 with <PREFIX>" FAX_USER_FILE_ENDING " (and <PREFIX>" FAX_GROUP_FILE_ENDING ", CountInfo.bin) gives\n"
                "                 the address book as records, the other files then default to the sample's\n"
                "  --dll PATH     the library to show (default: AX100REC.dll next to faxhost.exe)\n"
                "  --scripted     take a picture of each page and press OK by itself\n"
                "  --shots DIR    where --scripted saves its pictures, and after OK report.txt and\n"
                "                 cover-sheet.png (default: the current folder)\n"
                "exit status: 0 done, 1 profile, folders or library unusable, 2 bad arguments,\n"
                "             3 the scripted session did not go through\n");
}

// An option that needs a value but comes last matches no branch and ends in the final else, just
// like an unknown one, so "--dll" alone returns false. When an option is repeated, the last value
// wins.
bool ParseOptions(int argc, wchar_t** argv, HostOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::wstring option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == L"--profile" && hasValue)
            options.profileFolder = argv[++i];
        else if (option == L"--dll" && hasValue)
            options.dllPath = argv[++i];
        else if (option == L"--shots" && hasValue)
            options.shotsFolder = argv[++i];
        else if (option == L"--scripted")
            options.scripted = true;
        else
            return false;
    }
    if (options.dllPath.empty())
        options.dllPath = ExeFolder() + kDefaultLibrary;
    return true;
}

// GetFullPathNameW returns 0 on failure and, when the buffer is too small, the size it needs,
// which is at least MAX_PATH. In both cases the path is handed back as it was given.
std::wstring FullPath(const std::wstring& path)
{
    wchar_t full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::wstring(full) : path;
}

} // namespace

// Each step relies on the one before: the profile is read, the places are found, the records are
// stored there, and only then is the library loaded and its sheet shown. The result is read back
// after the sheet has closed. Failures before the sheet return 1, bad arguments 2.
int wmain(int argc, wchar_t** argv)
{
    // Print writes raw UTF-8 bytes, so the console has to be switched before the first line goes
    // out, the usage text included.
    SetConsoleOutputCP(CP_UTF8);

    HostOptions options;
    if (!ParseOptions(argc, argv, options)) {
        PrintUsage();
        return 2;
    }

    Profile profile;
    std::vector<std::string> notes;
    std::string problem;
    if (!ReadProfile(options.profileFolder, profile, notes, problem)) {
        Print("faxhost: %s\n", problem.c_str());
        return 1;
    }
    Print("profile: %s: %u users, %u groups, sender %s\n", Utf8FromWide(profile.origin).c_str(),
                static_cast<unsigned>(profile.users.size()), static_cast<unsigned>(profile.groups.size()),
                Utf8FromSlot(profile.sender.name).c_str());
    Print("profile: address book from %s\n", profile.addressBook.c_str());
    for (const std::string& note : notes)
        Print("profile: %s\n", note.c_str());

    HostPlaces places;
    std::string error;
    if (!FindHostPlaces(options.dllPath, places, error)) {
        Print("faxhost: %s\n", error.c_str());
        return 1;
    }
    Print("library: %s, model prefix \"%s\"\n", Utf8FromWide(places.dllPath).c_str(),
                Utf8FromWide(places.modelPrefix).c_str());

    std::vector<std::string> written;
    const bool stored = WriteHostRecords(profile, places, written, error);
    // Printed before the check for failure, so that a run that stopped halfway still shows what it
    // has written.
    for (const std::string& line : written)
        Print("wrote %s\n", line.c_str());
    if (!stored) {
        Print("faxhost: %s\n", error.c_str());
        return 1;
    }

    HMODULE library = LoadLibraryW(options.dllPath.c_str());
    if (library == nullptr) {
        Print("faxhost: cannot load %s (error %lu)\n", Utf8FromWide(options.dllPath).c_str(), GetLastError());
        return 1;
    }
    using GetReciverInfoFunction = INT_PTR (*)();
    // The step through void* avoids the compiler's warning about casting between unlike function
    // types.
    auto getReciverInfo = reinterpret_cast<GetReciverInfoFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "GetReciverInfo")));
    if (getReciverInfo == nullptr) {
        Print("faxhost: %s has no GetReciverInfo\n", Utf8FromWide(options.dllPath).c_str());
        FreeLibrary(library);
        return 1;
    }

    ScriptedSession* session = nullptr;
    // Used by the session now and by the report after the sheet has closed; a full path names the
    // same folder even if the current directory changes in between.
    const std::wstring shots = FullPath(options.shotsFolder);
    if (options.scripted) {
        // The outcome is not checked, as the call also fails when the folder already exists.
        CreateDirectoryW(shots.c_str(), nullptr);
        ClearSessionReport(shots);
        // The session runs on a thread of its own and must be started first, because
        // getReciverInfo keeps this thread busy until the sheet closes. Without a logo in the
        // profile the path is empty and the session inserts no image.
        session = StartScriptedSession(shots, profile.logo.empty() ? L"" : places.driverFolder + L"logo.bmp");
        if (session == nullptr) {
            Print("faxhost: cannot start the scripted session\n");
            FreeLibrary(library);
            return 1;
        }
    }

    const INT_PTR result = getReciverInfo();
    // Tells the session's thread that the sheet has returned, waits for it to end and deletes the
    // session, so `session` must not be used afterwards. Without a session the run counts as
    // clean.
    bool sessionClean = session == nullptr || FinishScriptedSession(session);

    PrintSheetResult(result, places);
    FreeLibrary(library);
    // The report comes first in the condition so that it is written even when the session was not
    // clean; the other way round, && would skip it.
    if (options.scripted && result > 0)
        sessionClean = WriteSessionReport(shots, places, profile) && sessionClean;
    // Without --scripted this is 0, even when the user cancelled the sheet.
    return sessionClean ? 0 : 3;
}
