/*
 * Builds a Profile from a folder or from the embedded sample. ReadProfile checks the folder,
 * resets the profile and lets ReadRecordProfile look for record files first, since its answer
 * decides where the address book comes from and whether missing files fall back to the sample.
 * Each text file is then loaded into one shared buffer and handed to its parser, which cuts it
 * into lines, then into fields or settings, and stores the values in fixed-size UTF-16 slots.
 * Unusable lines and missing files only add notes; a bad folder or refused record files end the
 * reading.
 */
#include "tools/common/profile_reading.h"

#include <windows.h>

#include <cstdlib>

#include "faxsheet/base/text_slots.h"
#include "tools/common/profile_files.h"
#include "tools/common/record_profile.h"
#include "tools/common/utf_text.h"
#include "tools/common/wide_text.h"

namespace {

// The lines worth reading: without the line ends, a leading byte order mark,
// empty lines and '#' comments.
std::vector<std::string> ContentLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // Each pass takes one line. The last line may lack its line feed: `end` is then the text's
    // size, and `at` moves past it and ends the loop.
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Only a '#' in the first column makes a comment; a line of blanks counts as content.
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// Empty fields are kept so that positions stay fixed: "K1;Ann;;Sales" gives four fields, the third
// empty. A closing ';' adds an empty last field, and there is no way to quote a ';'.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = line.find(';', at);
        fields.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            return fields;
        at = end + 1;
    }
}

// Splits "key=value"; false when there is no '='.
bool SplitSetting(const std::string& line, std::string& key, std::string& value)
{
    // The first '=' splits, so the value may contain more of them. Blanks are removed just from
    // the end of the key; those at its start and around the value stay.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        return false;
    key = line.substr(0, equals);
    value = line.substr(equals + 1);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
        key.pop_back();
    return true;
}

// N comes from the slot's array type, so each field is held to its own length, with one unit kept
// for the terminator. Text that does not fit becomes a note and the record is still used.
template <std::size_t N>
void Store(char16_t (&slot)[N], const std::string& text, const std::string& where, std::vector<std::string>& notes)
{
    if (!StoreInSlot(slot, Utf16FromUtf8Lenient(text)))
        notes.push_back(where + ": \"" + text + "\" is cut to " + std::to_string(N - 1) + " characters");
}

void ReadUsers(const std::string& text, Profile& profile, std::vector<std::string>& notes)
{
    for (const std::string& line : ContentLines(text)) {
        const std::vector<std::string> f = SplitFields(line);
        // The key must not be empty, while an empty name passes as long as its field is there.
        if (f.size() < 2 || f[0].empty()) {
            notes.push_back("users.txt: skipped \"" + line + "\" (needs at least key;name)");
            continue;
        }
        // Tested before the record is added, so the list never exceeds the limit. Lines skipped
        // above do not count towards it.
        if (profile.users.size() == static_cast<std::size_t>(kMaxAddressBookUsers)) {
            notes.push_back("users.txt: more than 1000 users, the rest is skipped");
            break;
        }
        UserRecord user{};
        const std::string where = "users.txt " + f[0];
        // Fields missing at the end of a line read as empty, so "K1;Ann" is a complete user.
        auto field = [&f](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
        Store(user.userKey, field(0), where, notes);
        Store(user.name, field(1), where, notes);
        Store(user.companyName, field(2), where, notes);
        Store(user.department, field(3), where, notes);
        Store(user.telephoneNumber, field(4), where, notes);
        Store(user.faxNumber, field(5), where, notes);
        Store(user.emailAddress, field(6), where, notes);
        Store(user.address, field(7), where, notes);
        profile.users.push_back(user);
    }
}

void ReadGroups(const std::string& text, Profile& profile, std::vector<std::string>& notes)
{
    for (const std::string& line : ContentLines(text)) {
        const std::vector<std::string> f = SplitFields(line);
        if (f.size() < 2) {
            notes.push_back("groups.txt: skipped \"" + line + "\" (needs at least key;name)");
            continue;
        }
        GroupRecord group{};
        const std::string where = "groups.txt " + f[0];
        Store(group.groupKey, f[0], where, notes);
        Store(group.groupName, f[1], where, notes);
        // The address book ends every member key with ";": "K1;K2;".
        std::string members;
        // Fields from the third on are member keys. Empty ones are dropped, so "G1;Sales;K1;;K2"
        // gives "K1;K2;" without an empty key between.
        for (std::size_t i = 2; i < f.size(); ++i)
            if (!f[i].empty())
                members += f[i] + ";";
        Store(group.memberKeys, members, where, notes);
        profile.groups.push_back(group);
    }
    // The group count is a signed 16-bit number, so the list is cut to the largest value it can
    // hold.
    if (profile.groups.size() > 0x7FFF)
        profile.groups.resize(0x7FFF);
}

// Fills the named fields of the sender's record. A field without a line keeps the zeros of the
// fresh profile, and userKey has no setting here.
void ReadSender(const std::string& text, Profile& profile, std::vector<std::string>& notes)
{
    UserRecord& sender = profile.sender;
    for (const std::string& line : ContentLines(text)) {
        std::string key, value;
        if (!SplitSetting(line, key, value))
            notes.push_back("sender.txt: skipped \"" + line + "\" (needs key=value)");
        else if (key == "name")
            Store(sender.name, value, "sender.txt name", notes);
        else if (key == "company")
            Store(sender.companyName, value, "sender.txt company", notes);
        else if (key == "department")
            Store(sender.department, value, "sender.txt department", notes);
        else if (key == "phone")
            Store(sender.telephoneNumber, value, "sender.txt phone", notes);
        else if (key == "fax")
            Store(sender.faxNumber, value, "sender.txt fax", notes);
        else if (key == "email")
            Store(sender.emailAddress, value, "sender.txt email", notes);
        else if (key == "address")
            Store(sender.address, value, "sender.txt address", notes);
        else
            notes.push_back("sender.txt: unknown key \"" + key + "\"");
    }
}

void ReadPaper(const std::string& text, Profile& profile, std::vector<std::string>& notes)
{
    for (const std::string& line : ContentLines(text)) {
        std::string key, value;
        if (!SplitSetting(line, key, value)) {
            notes.push_back("paper.txt: skipped \"" + line + "\" (needs key=value)");
            continue;
        }
        // strtol stops at the first character that is not part of the number: "2159 mm" gives
        // 2159, and text without a number gives 0.
        const auto number = static_cast<std::int16_t>(std::strtol(value.c_str(), nullptr, 10));
        if (key == "width")
            profile.paperWidth = number;
        else if (key == "length")
            profile.paperLength = number;
        else if (key == "orientation")
            profile.orientation = number;
        else
            notes.push_back("paper.txt: unknown key \"" + key + "\"");
    }
}

} // namespace

bool ReadProfile(const std::wstring& folder, Profile& profile, std::vector<std::string>& notes, std::string& problem)
{
    // Checked before the profile is reset, so a wrong folder leaves the caller's profile as it
    // was.
    if (!folder.empty()) {
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            problem = "no profile folder " + Utf8FromWide(folder);
            return false;
        }
    }
    // The parsers append to the lists, so a profile used before has to start empty. The reset also
    // has to come before ReadRecordProfile, which fills parts of the same profile.
    profile = Profile();
    profile.origin = folder.empty() ? L"embedded default" : folder;

    // The embedded sample consists of text files, so record files are looked for only in a real
    // folder.
    const RecordProfileResult records =
        folder.empty() ? RecordProfileResult::Absent : ReadRecordProfile(folder, profile, notes, problem);
    if (records == RecordProfileResult::Refused) {
        problem = "the address book in " + Utf8FromWide(folder) + " is refused: " + problem;
        return false;
    }

    // Shared by all the reads below; each read replaces it, so its content has to be used before
    // the next one.
    std::string text;
    auto read = [&](const wchar_t* name) {
        if (ReadProfileFile(folder, name, text))
            return true;
        notes.push_back(Utf8FromWide(name) + ": missing, its part keeps its default");
        return false;
    };
    // Beside record files the other files are optional: what is missing comes
    // from the sample profile.
    auto readOrSample = [&](const wchar_t* name) {
        if (ReadProfileFile(folder, name, text))
            return true;
        if (ReadProfileFile(std::wstring(), name, text)) {
            notes.push_back(Utf8FromWide(name) + ": not in the folder, the sample profile's is used");
            return true;
        }
        // Neither place has the file. This read fails again, and is made for the note it adds.
        return read(name);
    };
    if (records == RecordProfileResult::Read) {
        for (const wchar_t* ignored : {L"users.txt", L"groups.txt"}) {
            // Read just to learn whether the file is there, so that the user hears why it has no
            // effect.
            if (ReadProfileFile(folder, ignored, text))
                notes.push_back(Utf8FromWide(ignored) + ": ignored, the record files are the address book");
        }
    } else {
        profile.addressBook = folder.empty() ? "sample users.txt, groups.txt" : "text files users.txt, groups.txt";
        if (read(L"users.txt"))
            ReadUsers(text, profile, notes);
        if (read(L"groups.txt"))
            ReadGroups(text, profile, notes);
    }
    // Beside record files a missing file is taken from the sample; a text profile keeps the
    // default for it instead.
    const bool fallBack = records == RecordProfileResult::Read;
    if (fallBack ? readOrSample(L"sender.txt") : read(L"sender.txt"))
        ReadSender(text, profile, notes);
    if (fallBack ? readOrSample(L"paper.txt") : read(L"paper.txt"))
        ReadPaper(text, profile, notes);
    if (fallBack ? readOrSample(L"template.ini") : read(L"template.ini"))
        profile.templateText = text;
    if (fallBack ? readOrSample(L"logo.bmp") : read(L"logo.bmp"))
        profile.logo = text;
    // The help file belongs to the driver rather than to the user: a profile
    // folder may bring its own, else the one built into the program is installed.
    if (ReadProfileFile(folder, L"help.chm", text) || ReadProfileFile(L"", L"help.chm", text))
        profile.helpFile = text;
    return true;
}

bool ReadProfile(const std::wstring& folder, Profile& profile, std::vector<std::string>& notes)
{
    std::string problem;
    if (ReadProfile(folder, profile, notes, problem))
        return true;
    // Notes gathered before the refusal stay in front of the reason.
    notes.push_back(problem);
    return false;
}
