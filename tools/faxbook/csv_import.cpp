#include "tools/faxbook/csv_import.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "tools/common/utf_text.h"
#include "tools/faxbook/csv_reader.h"
#include "tools/faxbook/typed_text_rules.h"
#include "tools/faxbook/whole_text_slots.h"

namespace {

enum Column { kName, kCompany, kDepartment, kPhone, kFax, kEmail, kAddress, kGroups, kColumnCount };

constexpr std::array<const char*, kColumnCount> kColumnNames = {
    "name", "company", "department", "phone", "fax", "email", "address", "groups"};

std::string Lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string Numbered(char letter, std::size_t number)
{
    char key[16];
    std::snprintf(key, sizeof key, "%c%04zu", letter, number);
    return key;
}

std::u16string Ascii16(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Where each column of the header stands in a record.
using ColumnPlaces = std::array<std::size_t, kColumnCount>;

bool ReadHeader(const CsvRecord& header, ColumnPlaces& places, std::vector<std::string>& names,
                ImportError& error)
{
    places.fill(SIZE_MAX);
    names.clear();
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string name = Lowered(Trimmed(header.fields[i].text));
        names.push_back(name);
        const auto known = std::find(kColumnNames.begin(), kColumnNames.end(), name);
        if (known == kColumnNames.end()) {
            error = {header.line, i + 1, name,
                     "unknown column; the header names name, company, department, phone, fax, email, address "
                     "and groups"};
            return false;
        }
        std::size_t& place = places[static_cast<std::size_t>(known - kColumnNames.begin())];
        if (place != SIZE_MAX) {
            error = {header.line, i + 1, name, "the column is named twice in the header"};
            return false;
        }
        place = i;
    }
    for (std::size_t c = 0; c < kColumnCount; ++c) {
        if (places[c] == SIZE_MAX) {
            error = {header.line, header.fields.size() + 1, kColumnNames[c],
                     std::string("the header has no column \"") + kColumnNames[c] + "\""};
            return false;
        }
    }
    return true;
}

// The field's text in UTF-16; false with the error's line counting the line
// ends inside the field before the bad byte.
bool FieldText(const CsvField& field, std::size_t column, const std::string& columnName, std::u16string& out,
               ImportError& error)
{
    Utf8Problem problem;
    if (!Utf16FromUtf8(field.text, out, problem)) {
        const std::size_t lineEnds = static_cast<std::size_t>(
            std::count(field.text.begin(), field.text.begin() + static_cast<std::ptrdiff_t>(problem.offset), '\n'));
        error = {field.line + lineEnds, column, columnName, "invalid UTF-8: " + problem.reason};
        return false;
    }
    if (out.find(u'\0') != std::u16string::npos) {
        error = {field.line, column, columnName, "the text holds a NUL character"};
        return false;
    }
    return true;
}

std::string TooLong(const char* what, std::size_t units, std::size_t room)
{
    return std::string(what) + " is " + std::to_string(units) + " UTF-16 units long; its slot holds " +
           std::to_string(room);
}

struct GroupDraft {
    std::u16string name;
    std::u16string members;
    std::size_t line = 0;  // where the name first appears
};

// Collects warnings; under strict the first one becomes the error.
class Warnings {
public:
    Warnings(bool strict, ImportReport& report, ImportError& error) : strict_(strict), report_(report), error_(error) {}

    // False when the warning stops the import.
    bool Add(const ImportError& warning)
    {
        if (strict_) {
            error_ = warning;
            error_.message += " (--strict makes this warning an error)";
            return false;
        }
        report_.warnings.push_back(warning);
        return true;
    }

private:
    bool strict_;
    ImportReport& report_;
    ImportError& error_;
};

// Group names seen so far: exactly and with letter case folded.
struct GroupIndex {
    std::map<std::u16string, std::size_t> exact;
    std::map<std::u16string, std::size_t> folded;
};

bool AddToGroups(const std::u16string& groupsText, const std::u16string& userKey, const CsvField& field,
                 std::size_t column, std::vector<GroupDraft>& groups, GroupIndex& index, Warnings& warnings,
                 ImportError& error)
{
    std::vector<std::size_t> joined;
    std::size_t at = 0;
    while (at <= groupsText.size()) {
        std::size_t end = groupsText.find(u';', at);
        if (end == std::u16string::npos)
            end = groupsText.size();
        std::u16string name = groupsText.substr(at, end - at);
        const std::size_t first = name.find_first_not_of(u" \t");
        name = first == std::u16string::npos ? std::u16string()
                                             : name.substr(first, name.find_last_not_of(u" \t") - first + 1);
        at = end + 1;
        if (name.empty())
            continue;
        const std::string printable = Utf8FromUtf16(name);
        if (name.size() > kLongestFieldText) {
            error = {field.line, column, "groups",
                     TooLong(("the group name \"" + printable + "\"").c_str(), name.size(), kLongestFieldText)};
            return false;
        }
        auto found = index.exact.find(name);
        if (found == index.exact.end()) {
            if (groups.size() == kMaxAddressBookGroups) {
                error = {field.line, column, "groups",
                         "the group \"" + printable + "\" would be group " + std::to_string(groups.size() + 1) +
                             "; an address book holds at most " + std::to_string(kMaxAddressBookGroups)};
                return false;
            }
            const auto twin = index.folded.emplace(FoldedCase(name), groups.size()).first;
            if (twin->second != groups.size()) {
                const GroupDraft& earlier = groups[twin->second];
                if (!warnings.Add({field.line, column, "groups",
                                   "the group \"" + printable + "\" differs from the group \"" +
                                       Utf8FromUtf16(earlier.name) + "\" (line " + std::to_string(earlier.line) +
                                       ") only in letter case; they stay two groups"}))
                    return false;
            }
            found = index.exact.emplace(name, groups.size()).first;
            groups.push_back({name, {}, field.line});
        }
        if (std::find(joined.begin(), joined.end(), found->second) != joined.end())
            continue;
        joined.push_back(found->second);
        GroupDraft& group = groups[found->second];
        const std::u16string entry = userKey + u";";
        if (group.members.size() + entry.size() > kLongestMemberList) {
            error = {field.line, column, "groups",
                     "the group \"" + printable + "\" is full: its member list holds " +
                         std::to_string(kLongestMemberList) + " UTF-16 units, " +
                         std::to_string(kLongestMemberList / entry.size()) + " members"};
            return false;
        }
        group.members += entry;
    }
    return true;
}

// Warnings about one user's texts, in column order.
bool WarnAboutUser(const std::array<std::u16string, kColumnCount>& texts, const CsvRecord& record,
                   const ColumnPlaces& places, Warnings& warnings)
{
    for (const Column c : {kName, kCompany}) {
        const std::string refused = TypedTextRefuses(texts[c]);
        if (!refused.empty() &&
            !warnings.Add({record.fields[places[c]].line, places[c] + 1, kColumnNames[c],
                           std::string("the ") + kColumnNames[c] + " holds " + refused +
                               ", which the sheet refuses when typed"}))
            return false;
    }
    const CsvField& fax = record.fields[places[kFax]];
    if (texts[kFax].find_first_not_of(u" ") == std::u16string::npos)
        return warnings.Add({fax.line, places[kFax] + 1, "fax", "the user has no fax number"});
    const std::string dropped = FaxFilterDrops(texts[kFax]);
    if (!dropped.empty())
        return warnings.Add({fax.line, places[kFax] + 1, "fax",
                             "the fax number holds " + dropped + ", which the sheet's fax filter drops"});
    return true;
}

bool AllFieldsEmpty(const CsvRecord& record)
{
    return std::all_of(record.fields.begin(), record.fields.end(), [](const CsvField& f) { return f.text.empty(); });
}

} // namespace

std::string DescribeImportWarning(const ImportError& warning)
{
    ImportError place = warning;
    place.columnName.clear();
    place.message = "warning: " + warning.message;
    return DescribeImportError(place);
}

std::string DescribeImportError(const ImportError& error)
{
    std::string where;
    if (error.line != 0)
        where = "line " + std::to_string(error.line);
    if (error.column != 0) {
        where += (where.empty() ? "" : ", ") + std::string("column ") + std::to_string(error.column);
        if (!error.columnName.empty())
            where += " (" + error.columnName + ")";
    }
    return where.empty() ? error.message : where + ": " + error.message;
}

bool ImportCsvBook(const std::string& text, AddressBook& book, ImportError& error, char separator)
{
    ImportReport report;
    return ImportCsvBook(text, false, book, report, error, separator);
}

bool ImportCsvBook(const std::string& text, bool strict, AddressBook& book, ImportReport& report,
                   ImportError& error, char separator)
{
    book = AddressBook{};
    report = ImportReport{};
    Warnings warnings(strict, report, error);
    std::vector<CsvRecord> records;
    CsvError csvError;
    if (!ReadCsv(text, records, csvError, separator)) {
        error = {csvError.line, csvError.fieldIndex, "",
                 csvError.message + " (character " + std::to_string(csvError.column) + ")"};
        return false;
    }
    if (records.empty()) {
        error = {1, 0, "", "the file has no header row"};
        return false;
    }
    // The header's own text must be UTF-8 as well.
    for (std::size_t i = 0; i < records[0].fields.size(); ++i) {
        std::u16string ignored;
        if (!FieldText(records[0].fields[i], i + 1, "", ignored, error))
            return false;
    }
    ColumnPlaces places;
    std::vector<std::string> names;
    if (!ReadHeader(records[0], places, names, error))
        return false;

    std::vector<GroupDraft> groups;
    GroupIndex groupIndex;
    // Each user's name and fax number (joined by a NUL, which no text holds)
    // and the line it first appears on.
    std::map<std::u16string, std::size_t> people;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (AllFieldsEmpty(record)) {
            if (!warnings.Add({record.line, 1, names[0], "every field of the row is empty: the row is skipped"}))
                return false;
            ++report.skippedRows;
            continue;
        }
        if (record.fields.size() != names.size()) {
            const std::size_t column = std::min(record.fields.size(), names.size()) + 1;
            error = {record.line, column, column <= names.size() ? names[column - 1] : "",
                     "the record has " + std::to_string(record.fields.size()) + " fields, the header " +
                         std::to_string(names.size())};
            return false;
        }
        if (book.users.size() == static_cast<std::size_t>(kMaxAddressBookUsers)) {
            error = {record.line, 1, names[0],
                     "user " + std::to_string(book.users.size() + 1) + ": an address book holds at most " +
                         std::to_string(kMaxAddressBookUsers) + " users"};
            return false;
        }
        std::array<std::u16string, kColumnCount> texts;
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            const std::size_t place = places[c];
            if (!FieldText(record.fields[place], place + 1, kColumnNames[c], texts[c], error))
                return false;
        }
        UserRecord user{};
        const std::u16string key = Ascii16(Numbered('U', book.users.size() + 1));
        StoreSlot(user.userKey, key);
        char16_t* slots[] = {user.name, user.companyName, user.department, user.telephoneNumber,
                             user.faxNumber, user.emailAddress, user.address};
        for (std::size_t c = 0; c < kGroups; ++c) {
            if (!StoreSlot(slots[c], kFieldUnits, texts[c])) {
                const CsvField& field = record.fields[places[c]];
                error = {field.line, places[c] + 1, kColumnNames[c],
                         TooLong("the text", texts[c].size(), kLongestFieldText)};
                return false;
            }
        }
        if (!WarnAboutUser(texts, record, places, warnings))
            return false;
        if (!texts[kName].empty()) {
            const auto person = people.emplace(texts[kName] + u'\0' + texts[kFax], record.line).first;
            if (person->second != record.line &&
                !warnings.Add({record.fields[places[kName]].line, places[kName] + 1, "name",
                               "the same name and fax number as the user on line " +
                                   std::to_string(person->second) + "; both are kept"}))
                return false;
        }
        if (!AddToGroups(texts[kGroups], key, record.fields[places[kGroups]], places[kGroups] + 1, groups,
                         groupIndex, warnings, error))
            return false;
        book.users.push_back(user);
    }

    for (std::size_t g = 0; g < groups.size(); ++g) {
        GroupRecord group{};
        StoreSlot(group.groupKey, Ascii16(Numbered('G', g + 1)));
        StoreSlot(group.groupName, groups[g].name);
        StoreSlot(group.memberKeys, groups[g].members);
        book.groups.push_back(group);
    }
    book.counts.userCount = static_cast<std::int16_t>(book.users.size());
    book.counts.groupCount = static_cast<std::int16_t>(book.groups.size());
    return true;
}
