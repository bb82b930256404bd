/*
 * Examines record files already loaded into memory and lists what is wrong in them as findings.
 * Single records (count, cover) are checked for size and content; arrays (users, groups,
 * recipients) for whole records, texts, keys and member lists. The files are also checked against
 * each other: a count limits which array records are examined, and group lists are looked up among
 * the users. DescribeFinding turns a finding into one line of text.
 */
#include "tools/faxbook/record_check.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "faxsheet/base/address_records.h"
#include "faxsheet/base/host_contract.h"
#include "faxsheet/base/settings_records.h"
#include "tools/common/utf_text.h"
#include "tools/faxbook/record_fields.h"

namespace {

std::string Quoted(const std::u16string& text)
{
    return "\"" + Utf8FromUtf16(text) + "\"";
}

// Only the part after the last slash or backslash matters, and ASCII case does not:
// "x/faxPout.bin" is true, "pout/fax.bin" is false.
bool NameHoldsPout(const std::string& path)
{
    std::string upper = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper.find("POUT") != std::string::npos;
}

// A count that applies to a record array, and where it came from.
struct AppliedCount {
    std::int16_t value = 0;
    const CheckedFile* source = nullptr;  // null: given on the command line
    const char* field = "";               // "userCount" or "groupCount"
};

// Keeps a reference to the file list, which must outlive it. Findings gather in the order of the
// files.
class Checker {
public:
    Checker(const std::vector<CheckedFile>& files, std::optional<std::int16_t> count) : files_(files), count_(count) {}

    std::vector<Finding> Run()
    {
        for (const CheckedFile& file : files_)
            CheckFile(file);
        return findings_;
    }

private:
    void Add(const CheckedFile& file, long record, const std::string& field, const std::string& message)
    {
        findings_.push_back({file.path, record, field, message});
    }

    // The first file of a kind, in the caller's order, stands for that kind in the cross-checks;
    // null when there is none.
    const CheckedFile* First(RecordKind kind) const
    {
        for (const CheckedFile& file : files_)
            if (file.kind == kind)
                return &file;
        return nullptr;
    }

    // The count record for a record array: a "Pout" one for recipients, any
    // other for users and groups.
    const CheckedFile* CountFileFor(RecordKind kind) const
    {
        // The size test lets CountOf read both numbers inside the bytes. A file that is too long
        // still supplies its counts, though CheckSingle reports its size.
        for (const CheckedFile& file : files_)
            if (file.kind == RecordKind::count && file.bytes.size() >= sizeof(CountRecord) &&
                NameHoldsPout(file.path) == (kind == RecordKind::recipient))
                return &file;
        return nullptr;
    }

    // A count from the command line wins over the count files and applies to every array kind.
    // Otherwise groups take groupCount, while users and recipients both take userCount. No value
    // means that no count limits the records.
    std::optional<AppliedCount> CountOf(RecordKind kind) const
    {
        if (count_)
            return AppliedCount{*count_, nullptr, ""};
        const CheckedFile* source = CountFileFor(kind);
        if (source == nullptr)
            return std::nullopt;
        const bool groups = kind == RecordKind::group;
        const std::size_t at = groups ? offsetof(CountRecord, groupCount) : offsetof(CountRecord, userCount);
        return AppliedCount{ReadNumber(source->bytes.data() + at), source, groups ? "groupCount" : "userCount"};
    }

    // The records a reader uses from the file.
    std::size_t UsedRecords(const CheckedFile& file) const
    {
        const std::optional<AppliedCount> count = CountOf(file.kind);
        return count ? static_cast<std::size_t>(UsedRecordCount(file.kind, count->value, file.bytes.size()))
                     : file.bytes.size() / RecordSize(file.kind);
    }

    void CheckFile(const CheckedFile& file)
    {
        switch (file.kind) {
        case RecordKind::unknown:
            // Record -1 marks a finding about the file as a whole, which DescribeFinding prints
            // without a record number.
            Add(file, -1, "", "cannot tell what the file holds: its name does not end in " FAX_USER_FILE_ENDING
                              ", " FAX_GROUP_FILE_ENDING " or " FAX_RECIPIENT_FILE_ENDING
                              " and it is neither 8 nor 1634 bytes long (give --kind)");
            return;
        case RecordKind::count:
        case RecordKind::cover:
            CheckSingle(file);
            return;
        case RecordKind::user:
        case RecordKind::group:
        case RecordKind::recipient:
            CheckArray(file);
            return;
        }
    }

    void CheckSingle(const CheckedFile& file)
    {
        const std::size_t size = RecordSize(file.kind);
        if (file.bytes.size() != size) {
            // A short file is charged to the field at its first missing byte; a long one names no
            // field.
            Add(file, 0, file.bytes.size() < size ? FieldAt(file.kind, file.bytes.size()) : "",
                "a " + std::string(KindName(file.kind)) + " record is " + std::to_string(size) + " bytes, the file has " +
                    std::to_string(file.bytes.size()));
        }
        // The copy has the full size, so the checks below stay in bounds on a short file. Missing
        // bytes read as zero: a missing count is 0 and a cut-off text looks ended, so neither adds
        // a second finding. Bytes past the record are ignored.
        Bytes record(size, 0);
        std::copy_n(file.bytes.begin(), std::min(size, file.bytes.size()), record.begin());
        if (file.kind == RecordKind::cover)
            CheckTexts(file, 0, RecordKind::cover, record.data(), "");
        else
            CheckCounts(file, record.data());
    }

    void CheckCounts(const CheckedFile& file, const std::uint8_t* record)
    {
        const bool pout = NameHoldsPout(file.path);
        const std::int16_t users = ReadNumber(record + offsetof(CountRecord, userCount));
        const std::int16_t groups = ReadNumber(record + offsetof(CountRecord, groupCount));
        if (users < 0)
            Add(file, 0, "userCount", "negative (" + std::to_string(users) + "): a reader takes no records");
        if (groups < 0)
            Add(file, 0, "groupCount", "negative (" + std::to_string(groups) + "): a reader takes no groups");
        if (!pout && users > kMaxAddressBookUsers)
            Add(file, 0, "userCount", std::to_string(users) + " users: the sheet takes 1000 at most");
        // The command-line count replaces these numbers for the arrays, and CheckArray compares it
        // with the data instead.
        if (count_)
            return;
        const auto beyond = [&](RecordKind kind, std::int16_t value, const char* field) {
            const CheckedFile* data = First(kind);
            // Negative values were reported above and must not reach the cast below, where they
            // would turn into huge sizes.
            if (data == nullptr || value <= 0)
                return;
            const std::size_t whole = data->bytes.size() / RecordSize(kind);
            if (static_cast<std::size_t>(value) > whole)
                Add(file, 0, field,
                    "counts " + std::to_string(value) + " records, beyond the data: " + data->path + " holds " +
                        std::to_string(whole) + " whole records");
        };
        if (pout) {
            beyond(RecordKind::recipient, users, "userCount");
        } else {
            beyond(RecordKind::user, users, "userCount");
            beyond(RecordKind::group, groups, "groupCount");
        }
    }

    void CheckArray(const CheckedFile& file)
    {
        const std::size_t size = RecordSize(file.kind);
        const std::size_t whole = file.bytes.size() / size;
        const std::size_t rest = file.bytes.size() % size;
        // Records are numbered from 0, so the number of whole ones is also the index of the
        // incomplete one. With 100-byte records, 250 bytes would give whole 2 and rest 50: the
        // finding names record 2 and its field at byte 50.
        if (rest != 0) {
            Add(file, static_cast<long>(whole), FieldAt(file.kind, rest),
                "the file's " + std::to_string(file.bytes.size()) + " bytes are not a whole number of " +
                    std::to_string(size) + "-byte records: it ends " + std::to_string(rest) +
                    " bytes into this record");
        }
        const std::optional<AppliedCount> count = CountOf(file.kind);
        // Only a command-line count is compared here; for a count file, CheckCounts does it and
        // puts the finding on that file.
        if (count && count->source == nullptr && count->value > 0 && static_cast<std::size_t>(count->value) > whole)
            Add(file, static_cast<long>(whole), "",
                "the count " + std::to_string(count->value) + " goes beyond the data: the file holds " +
                    std::to_string(whole) + " whole records");

        // Records past the count are not examined, so leftovers there raise nothing.
        const std::size_t used = UsedRecords(file);
        for (std::size_t r = 0; r < used; ++r)
            CheckTexts(file, static_cast<long>(r), file.kind, file.bytes.data() + r * size, "");
        if (file.kind == RecordKind::user)
            CheckUserKeys(file, used);
        if (file.kind == RecordKind::group)
            CheckMemberLists(file, used);
    }

    void CheckTexts(const CheckedFile& file, long record, RecordKind kind, const std::uint8_t* at,
                    const std::string& prefix)
    {
        for (const RecordField& field : RecordFields(kind)) {
            if (field.form == FieldForm::user) {
                // A user record inside another record follows the same rules, with offsets taken
                // from its own start and the outer field's name put before its field names, as in
                // "outer.userKey".
                CheckTexts(file, record, RecordKind::user, at + field.offset, prefix + field.name + ".");
                continue;
            }
            if (field.form != FieldForm::text)
                continue;
            const std::u16string units = ReadUnits(at + field.offset, field.count);
            // The text ends at its first NUL, or with the slot when there is none; units after the
            // NUL are not examined.
            CheckCharacters(file, record, prefix + field.name, units.substr(0, units.find(u'\0')),
                            std::string(field.name) == "address");
            if (units.find(u'\0') != std::u16string::npos)
                continue;
            std::string message = "no terminator in its " + std::to_string(field.count) + " units";
            if (std::string(field.name) == "userKey" && prefix.empty())
                message += ": the key names nobody";
            Add(file, record, prefix + field.name, message);
        }
    }

    // A lone surrogate, or a control character (below U+0020, and U+007F)
    // other than the line ends an address may hold: each reported once per
    // field, at its first place.
    void CheckCharacters(const CheckedFile& file, long record, const std::string& field, const std::u16string& text,
                         bool lineEndsAllowed)
    {
        const std::size_t lone = FindLoneSurrogate(text);
        if (lone != std::u16string::npos)
            Add(file, record, field, "a lone UTF-16 surrogate at unit " + std::to_string(lone) + " (" + UnitName(text[lone]) + ")");
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char16_t unit = text[i];
            if (lineEndsAllowed && (unit == u'\r' || unit == u'\n'))
                continue;
            if (unit < 0x20 || unit == 0x7F) {
                Add(file, record, field, "a control character at unit " + std::to_string(i) + " (" + UnitName(unit) + ")");
                return;
            }
        }
    }

    static std::string UnitName(char16_t unit)
    {
        char name[8];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(unit));
        return name;
    }

    // Reads the record's first units, so it relies on the key being the first field. A result of
    // kUserKeyUnits units means that no terminator was found; a terminated key is at least one
    // unit shorter.
    static std::u16string KeyOf(const std::uint8_t* record)
    {
        const std::u16string units = ReadUnits(record, kUserKeyUnits);
        return units.substr(0, units.find(u'\0'));
    }

    void CheckUserKeys(const CheckedFile& file, std::size_t used)
    {
        std::map<std::u16string, std::size_t> seen;
        for (std::size_t r = 0; r < used; ++r) {
            const std::u16string key = KeyOf(file.bytes.data() + r * sizeof(UserRecord));
            if (key.size() == kUserKeyUnits)
                continue;  // reported as unterminated
            if (key.empty()) {
                Add(file, static_cast<long>(r), "userKey", "empty: no group can name this user");
                continue;
            }
            if (key.find(u';') != std::u16string::npos)
                Add(file, static_cast<long>(r), "userKey", "the key " + Quoted(key) + " holds \";\": no group can name it");
            // emplace keeps the first record of a key: with one key in records 0, 4 and 9, both
            // later ones point to 0. Keys compare unit by unit, so case matters.
            const auto [place, fresh] = seen.emplace(key, r);
            if (!fresh)
                Add(file, static_cast<long>(r), "userKey",
                    "the key " + Quoted(key) + " is also the key of record " + std::to_string(place->second));
        }
    }

    // Checks the form of each used group's list. Whether an entry names a user is asked only when
    // there is a user file, and then only of the first one.
    void CheckMemberLists(const CheckedFile& file, std::size_t used)
    {
        const CheckedFile* users = First(RecordKind::user);
        std::map<std::u16string, std::size_t> keys;
        if (users != nullptr) {
            // Users past the count are left out, so a member key found only there is reported.
            const std::size_t usedUsers = UsedRecords(*users);
            for (std::size_t r = 0; r < usedUsers; ++r)
                keys.emplace(KeyOf(users->bytes.data() + r * sizeof(UserRecord)), r);
        }
        for (std::size_t r = 0; r < used; ++r) {
            const std::uint8_t* record = file.bytes.data() + r * sizeof(GroupRecord);
            std::u16string list = ReadUnits(record + offsetof(GroupRecord, memberKeys), kMemberKeysUnits);
            list = list.substr(0, list.find(u'\0'));
            const std::size_t lastSeparator = list.rfind(u';');
            // What follows the last ";": "A1;B2" leaves "B2", "A1;B2;" leaves nothing, and a list
            // without any ";" is all tail.
            const std::u16string tail = list.substr(lastSeparator == std::u16string::npos ? 0 : lastSeparator + 1);
            if (!tail.empty())
                Add(file, static_cast<long>(r), "memberKeys",
                    "the last key " + Quoted(tail) + " has no closing \";\" and names nobody");
            for (const std::u16string& key : MemberListKeys(list)) {
                // Tested before the lookup: an unterminated user key stands in `keys` at its full
                // length, and an entry just as long must not match it.
                if (key.size() >= kUserKeyUnits)
                    Add(file, static_cast<long>(r), "memberKeys",
                        "the entry " + Quoted(key) + " is longer than a key (7 units) and names nobody");
                else if (users != nullptr && keys.count(key) == 0)
                    Add(file, static_cast<long>(r), "memberKeys",
                        "the key " + Quoted(key) + " names no user of " + users->path);
            }
        }
    }

    const std::vector<CheckedFile>& files_;
    std::optional<std::int16_t> count_;
    std::vector<Finding> findings_;
};

} // namespace

// Gives "a.bin: record 3, field userKey: ...", or "a.bin: record 3: ..." without a field, or
// "a.bin: ..." when the record is negative and the field empty.
std::string DescribeFinding(const Finding& finding)
{
    std::string text = finding.file + ": ";
    if (finding.record >= 0)
        text += "record " + std::to_string(finding.record) + (finding.field.empty() ? ": " : ", ");
    if (!finding.field.empty())
        text += "field " + finding.field + ": ";
    return text + finding.message;
}

// The kind is taken from each entry, not worked out here, so the caller sets it first. Without
// `count`, the count files among `files` decide how many records are examined.
std::vector<Finding> CheckFiles(const std::vector<CheckedFile>& files, std::optional<std::int16_t> count)
{
    return Checker(files, count).Run();
}
