/*
 * Builds the CSV text of an address book from its raw records and collects every reason why
 * importing that text would not restore them. Exporter reads the users first, then the groups,
 * whose member lists are resolved through the index of user keys; the findings gather in one
 * shared list. The check of the group order and the CSV itself follow only while that list is
 * empty, because they rely on tables that a refusal may leave incomplete. At the end the text goes
 * through ImportCsvBook and the result is compared with the input bytes.
 */
#include "tools/faxbook/csv_export.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "faxsheet/base/address_records.h"
#include "faxsheet/base/text_slots.h"
#include "tools/common/utf_text.h"
#include "tools/faxbook/csv_import.h"
#include "tools/faxbook/csv_writer.h"
#include "tools/faxbook/record_dump.h"

namespace {

// Pads to four digits, so 12 with 'U' gives U0012. The import numbers its records with the same
// format, and the two must stay alike. The characters are ASCII, so widening them one by one is
// enough.
std::u16string KeyFor(char letter, std::size_t number)
{
    char key[16];
    std::snprintf(key, sizeof key, "%c%04zu", letter, number);
    return std::u16string(key, key + std::strlen(key));
}

// Serves for one Run: the tables only grow while reading, and a second run would add to them. It
// keeps references to the caller's files, which must outlive it.
class Exporter {
public:
    Exporter(const CheckedFile& users, const CheckedFile* groups) : users_(users), groups_(groups) {}

    bool Run(std::string& csv, std::vector<Finding>& refusals)
    {
        // ReadGroups needs records_ for the size of userGroups_ and userIndex_ to find members, so
        // the users come first.
        ReadUsers();
        if (groups_ != nullptr)
            ReadGroups();
        // firstMember_ has one entry for each group only if no group was refused; otherwise its
        // positions would no longer be record numbers.
        if (refusals_.empty())
            CheckGroupOrder();
        if (refusals_.empty()) {
            // `csv` is filled before the comparison, which may still refuse, so the return value
            // decides whether the text counts.
            csv = Csv();
            CompareWithImport(csv);
        }
        refusals = refusals_;
        return refusals_.empty();
    }

private:
    void Refuse(const CheckedFile& file, std::size_t record, const std::string& field, const std::string& message)
    {
        // Adds a finding and lets the caller go on, so one run can report several problems. Record
        // numbers count from 0.
        refusals_.push_back({file.path, static_cast<long>(record), field, message});
    }

    // The slot's text, refused when it would not come back the same.
    std::u16string Text(const CheckedFile& file, std::size_t record, const char* field, const char16_t* slot,
                        std::size_t units)
    {
        const std::u16string text = SlotText(slot, units);
        // The loop starts at the terminator itself, which passes as zero, and looks at the whole
        // rest of the slot.
        for (std::size_t i = text.size(); i < units; ++i) {
            if (slot[i] != 0) {
                Refuse(file, record, field,
                       "unit " + std::to_string(i) + " after the terminator is not zero; import writes zeros there");
                // One finding for a slot is enough, however many units follow.
                break;
            }
        }
        const std::size_t lone = FindLoneSurrogate(text);
        if (lone != std::u16string::npos)
            Refuse(file, record, field,
                   "a lone UTF-16 surrogate at unit " + std::to_string(lone) + " has no UTF-8 form");
        return text;
    }

    void ReadUsers()
    {
        const std::size_t count = users_.bytes.size() / sizeof(UserRecord);
        if (count > static_cast<std::size_t>(kMaxAddressBookUsers)) {
            // Counted from 0, the record named is the first one beyond the limit. Returning here
            // leaves userIndex_ empty, so ReadMembers finds no user and does not touch
            // userGroups_, which is then empty as well.
            Refuse(users_, static_cast<std::size_t>(kMaxAddressBookUsers), "",
                   "import takes at most 1000 users, the file holds " + std::to_string(count));
            return;
        }
        records_.resize(count);
        texts_.resize(count);
        // The bytes are copied into real records rather than read in place, which would need them
        // suitably aligned. An empty book skips the copy, as the pointers may then be null.
        if (count > 0)
            std::memcpy(records_.data(), users_.bytes.data(), count * sizeof(UserRecord));
        for (std::size_t r = 0; r < count; ++r) {
            const UserRecord& user = records_[r];
            const std::u16string key = Text(users_, r, "userKey", user.userKey, kUserKeyUnits);
            // Record 0 must hold U0001, record 1 U0002 and so on. Only right keys enter the index,
            // so a group that lists a user with a wrong key is refused too.
            if (key != KeyFor('U', r + 1))
                Refuse(users_, r, "userKey",
                       "the key \"" + Utf8FromUtf16(key) + "\" is not " + Utf8FromUtf16(KeyFor('U', r + 1)) +
                           ": import numbers users U0001, U0002, ... in file order");
            else
                userIndex_.emplace(key, r);
            // The order must be that of the header in Csv(), which writes these texts by position.
            const std::pair<const char*, const char16_t*> fields[] = {
                {"name", user.name},           {"companyName", user.companyName},
                {"department", user.department}, {"telephoneNumber", user.telephoneNumber},
                {"faxNumber", user.faxNumber}, {"emailAddress", user.emailAddress},
                {"address", user.address}};
            for (const auto& [name, slot] : fields)
                texts_[r].push_back(Utf8FromUtf16(Text(users_, r, name, slot, kFieldUnits)));
        }
    }

    void ReadGroups()
    {
        const std::size_t count = groups_->bytes.size() / sizeof(GroupRecord);
        std::vector<GroupRecord> records(count);
        if (count > 0)
            std::memcpy(records.data(), groups_->bytes.data(), count * sizeof(GroupRecord));
        std::map<std::u16string, std::size_t> names;
        // One list for each user, even if the group file has no records; without a group file the
        // vector stays empty, which Csv() checks.
        userGroups_.assign(records_.size(), {});
        for (std::size_t g = 0; g < count; ++g) {
            const GroupRecord& group = records[g];
            const std::u16string key = Text(*groups_, g, "groupKey", group.groupKey, kUserKeyUnits);
            if (key != KeyFor('G', g + 1))
                Refuse(*groups_, g, "groupKey",
                       "the key \"" + Utf8FromUtf16(key) + "\" is not " + Utf8FromUtf16(KeyFor('G', g + 1)) +
                           ": import numbers groups G0001, G0002, ... in order");
            const std::u16string name = Text(*groups_, g, "groupName", group.groupName, kFieldUnits);
            CheckGroupName(g, name, names);
            // Added even when the name was refused, so that the position stays the group's record
            // number.
            groupNames_.push_back(Utf8FromUtf16(name));
            const std::u16string list = Text(*groups_, g, "memberKeys", group.memberKeys, kMemberKeysUnits);
            ReadMembers(g, list);
        }
    }

    void CheckGroupName(std::size_t g, const std::u16string& name, std::map<std::u16string, std::size_t>& names)
    {
        // The checks below call front() and back(), which need at least one character.
        if (name.empty()) {
            Refuse(*groups_, g, "groupName", "empty: import makes groups only from names");
            return;
        }
        if (name.find(u';') != std::u16string::npos)
            Refuse(*groups_, g, "groupName", "holds \";\", which separates group names in the CSV");
        const std::u16string ends = u" \t";
        if (ends.find(name.front()) != std::u16string::npos || ends.find(name.back()) != std::u16string::npos)
            Refuse(*groups_, g, "groupName", "begins or ends with a space or tab, which import drops");
        // emplace keeps the first holder of a name, so a third group of the same name is also
        // reported against the first.
        const auto [place, fresh] = names.emplace(name, g);
        if (!fresh)
            Refuse(*groups_, g, "groupName",
                   "also the name of group record " + std::to_string(place->second) + "; import makes one group of both");
    }

    void ReadMembers(std::size_t g, const std::u16string& list)
    {
        // Taking the list apart and building it again shows whether it has the import's exact
        // form. `rebuilt` is empty or ends with ";", so "U0001;U0002" without the last ";" cannot
        // match.
        const std::vector<std::u16string> keys = MemberListKeys(list);
        std::u16string rebuilt;
        for (const std::u16string& key : keys)
            rebuilt += key + u";";
        if (rebuilt != list) {
            Refuse(*groups_, g, "memberKeys", "holds more than keys each followed by \";\"");
            return;
        }
        if (keys.empty()) {
            Refuse(*groups_, g, "memberKeys", "no members: import makes groups only from their members");
            return;
        }
        // `previous` alone cannot show that no member has been read yet, because 0 is the index of
        // the first user; `first` tells the two apart.
        std::size_t previous = 0;
        bool first = true;
        for (const std::u16string& key : keys) {
            const auto found = userIndex_.find(key);
            if (found == userIndex_.end()) {
                Refuse(*groups_, g, "memberKeys", "the key \"" + Utf8FromUtf16(key) + "\" names no user");
                return;
            }
            // One comparison finds both faults: "U0003;U0001;" gives the indexes 2 and 0, and
            // "U0002;U0002;" gives 1 and 1; neither rises.
            if (!first && found->second <= previous) {
                Refuse(*groups_, g, "memberKeys",
                       "the key \"" + Utf8FromUtf16(key) +
                           "\" is out of user order or named twice; import lists members once each, in user order");
                return;
            }
            if (first)
                firstMember_.push_back(found->second);
            first = false;
            previous = found->second;
            // Groups are read in file order, so the numbers in each user's list rise, and Csv()
            // names the groups in that order.
            userGroups_[found->second].push_back(g);
        }
    }

    void CheckGroupOrder()
    {
        // Equal first members are allowed, since one user's row can introduce several groups.
        // First members 0, 2, 1 refuse record 2, because the import would meet that group's name
        // before the one of record 1.
        for (std::size_t g = 1; g < firstMember_.size(); ++g) {
            if (firstMember_[g] < firstMember_[g - 1])
                Refuse(*groups_, g, "memberKeys",
                       "its first member comes before that of group record " + std::to_string(g - 1) +
                           ": import numbers groups in the order their names first appear");
        }
    }

    std::string Csv() const
    {
        std::string csv = CsvLine({"name", "company", "department", "phone", "fax", "email", "address", "groups"});
        for (std::size_t r = 0; r < texts_.size(); ++r) {
            // A copy, as the groups column is added to it while texts_ keeps its seven fields.
            std::vector<std::string> fields = texts_[r];
            std::string groups;
            if (!userGroups_.empty()) {
                // The space after ";" is for the reader; the import trims it from the name.
                for (std::size_t g : userGroups_[r])
                    groups += (groups.empty() ? "" : "; ") + groupNames_[g];
            }
            fields.push_back(groups);
            csv += CsvLine(fields);
        }
        return csv;
    }

    // The last word: the CSV must import into the very same bytes.
    void CompareWithImport(const std::string& csv)
    {
        AddressBook book;
        ImportError error;
        if (!ImportCsvBook(csv, book, error)) {
            Refuse(users_, 0, "", "the CSV would not import: " + DescribeImportError(error));
            return;
        }
        const auto compare = [this](const CheckedFile& file, const std::uint8_t* bytes, std::size_t size,
                                    std::size_t recordSize) {
            const std::size_t whole = file.bytes.size() / recordSize;
            // Running to the larger count also finds missing and extra records. With 3 records in
            // the file and 2 imported, r = 2 fails the size test, and memcmp is not reached with
            // an offset past the end.
            for (std::size_t r = 0; r < std::max(whole, size / recordSize); ++r) {
                if (r >= whole || r * recordSize >= size ||
                    std::memcmp(file.bytes.data() + r * recordSize, bytes + r * recordSize, recordSize) != 0) {
                    Refuse(file, r, "", "the CSV would not give this record back byte for byte");
                    // Only the first differing record of each file is reported.
                    return;
                }
            }
        };
        compare(users_, reinterpret_cast<const std::uint8_t*>(book.users.data()),
                book.users.size() * sizeof(UserRecord), sizeof(UserRecord));
        if (groups_ != nullptr)
            compare(*groups_, reinterpret_cast<const std::uint8_t*>(book.groups.data()),
                    book.groups.size() * sizeof(GroupRecord), sizeof(GroupRecord));
    }

    const CheckedFile& users_;
    const CheckedFile* groups_;
    std::vector<UserRecord> records_;
    std::vector<std::vector<std::string>> texts_;  // the seven fields of each user in UTF-8
    // From a user's key to the index of the record, for resolving member lists.
    std::map<std::u16string, std::size_t> userIndex_;
    std::vector<std::string> groupNames_;
    // The user index of each group's first member, by group record.
    std::vector<std::size_t> firstMember_;
    // For each user, the indexes of the groups that list it.
    std::vector<std::vector<std::size_t>> userGroups_;
    std::vector<Finding> refusals_;
};

} // namespace

bool ExportCsvBook(const CheckedFile& users, const CheckedFile* groups, std::string& csv,
                   std::vector<Finding>& refusals)
{
    csv.clear();
    return Exporter(users, groups).Run(csv, refusals);
}
