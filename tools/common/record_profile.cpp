/*
 * Turns an address book stored as raw records into the users and groups of a profile. The single
 * user file found in the folder gives the prefix, and the prefix gives the name of the group file.
 * File sizes set how many records there are, and CountInfo.bin may lower those numbers but not
 * raise them. Users and groups are copied only after all checks have passed; a refusal before that
 * returns with `problem` set.
 */
#include "tools/common/record_profile.h"

#include <windows.h>

#include <cstring>
#include <cwctype>

#include "faxsheet/base/host_contract.h"
#include "faxsheet/base/settings_records.h"
#include "tools/common/profile_files.h"
#include "tools/common/wide_text.h"

namespace {

// sizeof counts the terminating null, hence the - 1.
constexpr std::size_t kUserFileEndingUnits = sizeof kUserFileEnding / sizeof kUserFileEnding[0] - 1;
constexpr wchar_t kCountFileName[] = L"CountInfo.bin";

bool EndsWithUserFile(const std::wstring& name)
{
    // The length is tested first, or a name shorter than the ending would move the pointer before
    // its start. Letter case is ignored, as in Windows file names.
    return name.size() >= kUserFileEndingUnits &&
           _wcsicmp(name.c_str() + name.size() - kUserFileEndingUnits, kUserFileEnding) == 0;
}

// The names of the folder's *USER.DAT files.
std::vector<std::wstring> UserFilesIn(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*" + kUserFileEnding).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW has already delivered the first match, so it is looked at before
    // FindNextFileW is called.
    do {
        // The pattern also matches short names and longer endings; only the
        // long name counts.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && EndsWithUserFile(found.cFileName))
            names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::string Plural(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The number of whole records in a file of `bytes` bytes; false with a
// problem when the file ends inside a record.
bool WholeRecords(const std::string& name, std::size_t bytes, std::size_t recordSize, const char* kind,
                  std::size_t& records, std::string& problem)
{
    // With 940-byte records, 1900 bytes are 2 records and 20 bytes over, which is refused. An
    // empty file passes with 0 records.
    records = bytes / recordSize;
    const std::size_t over = bytes % recordSize;
    if (over == 0)
        return true;
    problem = name + ": " + Plural(bytes, "byte", "bytes") + " are not whole " + std::to_string(recordSize) + "-byte " +
              kind + " records (" + Plural(records, "record", "records") + " and " + Plural(over, "byte", "bytes") +
              " more)";
    return false;
}

// Checks a count of CountInfo.bin against the records its file holds.
bool CountFits(std::int16_t count, std::size_t records, const char* kind, const char* kinds,
               const std::string& fileName, std::string& problem)
{
    // Tested before the cast below, which would turn -1 into a huge unsigned number and give a
    // misleading message.
    if (count < 0) {
        problem = "CountInfo.bin counts " + std::to_string(count) + " " + kinds + ", a count cannot be negative";
        return false;
    }
    if (static_cast<std::size_t>(count) > records) {
        // An empty `fileName` stands for a missing group file, which holds 0 records; a count of 0
        // still fits it.
        problem = "CountInfo.bin counts " + Plural(static_cast<std::size_t>(count), kind, kinds) + " but " +
                  (fileName.empty() ? std::string("there is no group file")
                                    : fileName + " holds " + std::to_string(records));
        return false;
    }
    return true;
}

// The caller makes sure that `bytes` holds at least `count` records. They are copied byte for
// byte, so Record must be a plain structure with exactly the layout of the file.
template <typename Record>
std::vector<Record> FirstRecords(const std::string& bytes, std::size_t count)
{
    std::vector<Record> records(count);
    if (count > 0)
        std::memcpy(records.data(), bytes.data(), count * sizeof(Record));
    return records;
}

} // namespace

RecordProfileResult ReadRecordProfile(const std::wstring& folder, Profile& profile, std::vector<std::string>& notes,
                                      std::string& problem)
{
    const std::vector<std::wstring> userFiles = UserFilesIn(folder);
    if (userFiles.empty())
        return RecordProfileResult::Absent;
    // With several candidates there is no rule for choosing one, so the folder is refused and the
    // problem lists them all.
    if (userFiles.size() > 1) {
        problem = "more than one user file (";
        for (std::size_t i = 0; i < userFiles.size(); ++i)
            problem += (i > 0 ? ", " : "") + Utf8FromWide(userFiles[i]);
        problem += "); keep one address book in the folder";
        return RecordProfileResult::Refused;
    }
    const std::wstring userName = userFiles[0];
    // ABUSER.DAT gives the prefix "AB". A file named by the ending alone gives an empty prefix,
    // which is accepted.
    const std::wstring prefix = userName.substr(0, userName.size() - kUserFileEndingUnits);
    const std::wstring groupName = prefix + kGroupFileEnding;
    const std::string userLabel = Utf8FromWide(userName);

    std::string userBytes;
    if (!ReadProfileFile(folder, userName.c_str(), userBytes)) {
        problem = userLabel + ": cannot be read";
        return RecordProfileResult::Refused;
    }
    std::size_t userRecords = 0;
    if (!WholeRecords(userLabel, userBytes.size(), sizeof(UserRecord), "user", userRecords, problem))
        return RecordProfileResult::Refused;

    std::string groupBytes;
    std::string groupLabel;
    std::size_t groupRecords = 0;
    // Unlike the user file, a group file that cannot be read is no reason to refuse. `groupLabel`
    // then stays empty, and CountFits and the summary at the end take that as the sign that there
    // is none.
    if (ReadProfileFile(folder, groupName.c_str(), groupBytes)) {
        groupLabel = Utf8FromWide(groupName);
        if (!WholeRecords(groupLabel, groupBytes.size(), sizeof(GroupRecord), "group", groupRecords, problem))
            return RecordProfileResult::Refused;
    } else {
        notes.push_back(Utf8FromWide(groupName) + ": missing, no groups");
    }

    std::size_t userCount = userRecords;
    std::size_t groupCount = groupRecords;
    std::string countBytes;
    const bool hasCounts = ReadProfileFile(folder, kCountFileName, countBytes);
    if (hasCounts) {
        CountRecord counts{};
        // The size must match exactly, since the bytes are copied straight over the record.
        if (countBytes.size() != sizeof counts) {
            problem = "CountInfo.bin: " + Plural(countBytes.size(), "byte", "bytes") + ", a CountInfo record has " +
                      std::to_string(sizeof counts);
            return RecordProfileResult::Refused;
        }
        std::memcpy(&counts, countBytes.data(), sizeof counts);
        // Users are checked first, and the groups only when the users fit, so `problem` names one
        // cause.
        if (!CountFits(counts.userCount, userRecords, "user", "users", userLabel, problem) ||
            !CountFits(counts.groupCount, groupRecords, "group", "groups", groupLabel, problem))
            return RecordProfileResult::Refused;
        userCount = static_cast<std::size_t>(counts.userCount);
        groupCount = static_cast<std::size_t>(counts.groupCount);
        // This part of the profile is set before the limits below are checked, so it can have
        // changed even when the result is Refused.
        std::memcpy(profile.countHead, counts.reserved, sizeof profile.countHead);
        // The first records are the ones kept: a count of 3 for a file of 5 uses records 0 to 2.
        if (userCount < userRecords)
            notes.push_back("CountInfo.bin counts " + std::to_string(userCount) + " of the " +
                            std::to_string(userRecords) + " users of " + userLabel + ", the rest stay unused");
        if (groupCount < groupRecords)
            notes.push_back("CountInfo.bin counts " + std::to_string(groupCount) + " of the " +
                            std::to_string(groupRecords) + " groups of " + groupLabel + ", the rest stay unused");
    } else {
        notes.push_back("CountInfo.bin: missing, every record counts");
    }
    // The limit applies to the users in use, not to those in the file: a longer file passes when
    // CountInfo.bin counts few enough of them.
    if (userCount > static_cast<std::size_t>(kMaxAddressBookUsers)) {
        problem = userLabel + " holds " + std::to_string(userCount) + " users, an address book has at most " +
                  std::to_string(kMaxAddressBookUsers);
        return RecordProfileResult::Refused;
    }
    // 0x7FFF is 32767, the largest value of the 16-bit count that WriteHostRecords stores. Only a
    // group file without CountInfo.bin can get past it, because a count read from there is 16 bits
    // wide already.
    if (groupCount > 0x7FFF) {
        problem = groupLabel + " holds " + std::to_string(groupCount) + " groups, more than a count can say";
        return RecordProfileResult::Refused;
    }

    // Both counts are at most the whole records found in the files, as FirstRecords needs.
    profile.users = FirstRecords<UserRecord>(userBytes, userCount);
    profile.groups = FirstRecords<GroupRecord>(groupBytes, groupCount);
    profile.addressBook = "record files " + userLabel + " (" + Plural(userCount, "user", "users") + ")";
    if (!groupLabel.empty())
        profile.addressBook += ", " + groupLabel + " (" + Plural(groupCount, "group", "groups") + ")";
    if (hasCounts)
        profile.addressBook += ", CountInfo.bin";
    return RecordProfileResult::Read;
}
