#include "tools/faxbook/csv_import.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "tools/common/utf_text.h"
#include "tools/faxbook/csv_reader.h"
#include "tools/faxbook/csv_sources.h"
#include "tools/faxbook/plain_text.h"
#include "tools/faxbook/typed_text_rules.h"
#include "tools/faxbook/vcard_reader.h"
#include "tools/faxbook/whole_text_slots.h"

namespace {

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

// The columns not used, for the note: at most 8 named.
std::vector<std::string> UnusedColumns(const SourcePlan& plan, const std::vector<std::string>& header)
{
    std::vector<std::string> unused;
    for (std::size_t i = 0; i < header.size(); ++i)
        if (!plan.used[i])
            unused.push_back(header[i]);
    return unused;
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

// One field of a user as the source's columns fill it, and the column it
// came from (SIZE_MAX when the source has none for it).
struct Mapped {
    std::u16string text;
    std::size_t place = SIZE_MAX;
};

// Google gives several values of one field separated by " ::: ": the first.
std::u16string FirstGoogleValue(const std::u16string& text)
{
    return Trimmed16(text.substr(0, text.find(u" ::: ")));
}

Mapped MapField(const std::vector<FieldAlternative>& alternatives, const std::vector<std::u16string>& texts)
{
    Mapped mapped;
    if (!alternatives.empty())
        mapped.place = alternatives[0].parts[0][0];
    for (const FieldAlternative& alternative : alternatives) {
        const bool joins = alternative.parts.size() > 1 || alternative.parts[0].size() > 1;
        std::u16string joined;
        std::size_t from = SIZE_MAX;
        for (const std::vector<std::size_t>& part : alternative.parts) {
            std::u16string partText;
            for (const std::size_t place : part) {
                const std::u16string text = joins ? Trimmed16(texts[place]) : texts[place];
                if (text.empty())
                    continue;
                if (from == SIZE_MAX)
                    from = place;
                partText += (partText.empty() ? u"" : u" ") + text;
            }
            if (!partText.empty())
                joined += (joined.empty() ? u"" : alternative.separator) + partText;
        }
        if (!joined.empty())
            return {joined, from};
    }
    return mapped;
}

// The group names of a groups field: ";" between names, Google's " ::: "
// with its own groups ("* myContacts", "* starred") left out, or a vCard's
// categories one a line.
std::vector<std::u16string> GroupNames(const std::u16string& text, GroupSplit split)
{
    const std::u16string between = split == GroupSplit::googleMembership ? u" ::: "
                                   : split == GroupSplit::lines          ? u"\n"
                                                                         : u";";
    std::vector<std::u16string> names;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(between, at);
        if (end == std::u16string::npos)
            end = text.size();
        const std::u16string name = Trimmed16(text.substr(at, end - at));
        at = end + between.size();
        if (name.empty() || (split == GroupSplit::googleMembership && name.compare(0, 2, u"* ") == 0))
            continue;
        names.push_back(name);
    }
    return names;
}

bool AddToGroups(const std::vector<std::u16string>& groupNames, const std::u16string& userKey, std::size_t line,
                 std::size_t column, const std::string& columnName, std::vector<GroupDraft>& groups,
                 GroupIndex& index, Warnings& warnings, ImportError& error)
{
    std::vector<std::size_t> joined;
    for (const std::u16string& name : groupNames) {
        const std::string printable = Utf8FromUtf16(name);
        if (name.size() > kLongestFieldText) {
            error = {line, column, columnName,
                     TooLong(("the group name \"" + printable + "\"").c_str(), name.size(), kLongestFieldText)};
            return false;
        }
        auto found = index.exact.find(name);
        if (found == index.exact.end()) {
            if (groups.size() == kMaxAddressBookGroups) {
                error = {line, column, columnName,
                         "the group \"" + printable + "\" would be group " + std::to_string(groups.size() + 1) +
                             "; an address book holds at most " + std::to_string(kMaxAddressBookGroups)};
                return false;
            }
            const auto twin = index.folded.emplace(FoldedCase(name), groups.size()).first;
            if (twin->second != groups.size()) {
                const GroupDraft& earlier = groups[twin->second];
                if (!warnings.Add({line, column, columnName,
                                   "the group \"" + printable + "\" differs from the group \"" +
                                       Utf8FromUtf16(earlier.name) + "\" (line " + std::to_string(earlier.line) +
                                       ") only in letter case; they stay two groups"}))
                    return false;
            }
            found = index.exact.emplace(name, groups.size()).first;
            groups.push_back({name, {}, line});
        }
        if (std::find(joined.begin(), joined.end(), found->second) != joined.end())
            continue;
        joined.push_back(found->second);
        GroupDraft& group = groups[found->second];
        const std::u16string entry = userKey + u";";
        if (group.members.size() + entry.size() > kLongestMemberList) {
            error = {line, column, columnName,
                     "the group \"" + printable + "\" is full: its member list holds " +
                         std::to_string(kLongestMemberList) + " UTF-16 units, " +
                         std::to_string(kLongestMemberList / entry.size()) + " members"};
            return false;
        }
        group.members += entry;
    }
    return true;
}

// Where a mapped field's messages point: its column's line, place and name.
struct Place {
    std::size_t line, column;
    std::string name;
};

// Warnings about one user's texts, in field order.
bool WarnAboutUser(const std::array<Mapped, kBookFieldCount>& fields, const std::array<Place, kBookFieldCount>& places,
                   Warnings& warnings)
{
    for (const BookField f : {kName, kCompany}) {
        const std::string refused = TypedTextRefuses(fields[f].text);
        if (!refused.empty() &&
            !warnings.Add({places[f].line, places[f].column, places[f].name,
                           std::string("the ") + kBookFieldNames[f] + " holds " + refused +
                               ", which the sheet refuses when typed"}))
            return false;
    }
    const Place& fax = places[kFax];
    if (fields[kFax].text.find_first_not_of(u" ") == std::u16string::npos)
        return warnings.Add({fax.line, fax.column, fax.name, "the user has no fax number"});
    const std::string dropped = FaxFilterDrops(fields[kFax].text);
    if (!dropped.empty())
        return warnings.Add({fax.line, fax.column, fax.name,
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
    else if (!where.empty() && !error.columnName.empty())
        where += " (" + error.columnName + ")";
    return where.empty() ? error.message : where + ": " + error.message;
}

namespace {

// Builds the users and groups from the records from `first` on, their fields
// read as `plan` says. `names` names the columns in messages; `rowNames`, when
// given, names each record's fields itself (a vCard's properties), and
// messages then give no column number.
bool BuildBook(const std::vector<CsvRecord>& records, std::size_t first, const std::vector<std::string>& names,
               const std::vector<std::vector<std::string>>* rowNames, const SourcePlan& plan, Warnings& warnings,
               AddressBook& book, ImportReport& report, ImportError& error)
{
    const auto Column = [&](std::size_t at) { return rowNames ? std::size_t{0} : at + 1; };
    std::vector<GroupDraft> groups;
    GroupIndex groupIndex;
    // Each user's name and fax number (joined by a NUL, which no text holds)
    // and the line it first appears on.
    std::map<std::u16string, std::size_t> people;
    for (std::size_t r = first; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        const std::vector<std::string>& here = rowNames ? (*rowNames)[r - first] : names;
        if (AllFieldsEmpty(record)) {
            if (!warnings.Add({record.line, Column(0), here[0], "every field of the row is empty: the row is skipped"}))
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
        std::vector<std::u16string> columnTexts(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!FieldText(record.fields[i], Column(i), here[i], columnTexts[i], error))
                return false;
        std::array<Mapped, kBookFieldCount> fields;
        for (std::size_t f = 0; f < kBookFieldCount; ++f)
            fields[f] = MapField(plan.fields[f], columnTexts);
        if (plan.source == CsvSource::google) {
            for (const BookField f : {kPhone, kFax}) {
                const std::size_t value = GooglePhoneValue(plan.phonePairs, columnTexts, f == kFax);
                if (value != SIZE_MAX)
                    fields[f] = {columnTexts[value], value};
                else if (!plan.phonePairs.empty())
                    fields[f].place = plan.phonePairs[0].value;
            }
            for (std::size_t f = 0; f < kGroups; ++f)
                fields[f].text = FirstGoogleValue(fields[f].text);
        }
        std::array<Place, kBookFieldCount> places;
        for (std::size_t f = 0; f < kBookFieldCount; ++f) {
            const std::size_t at = fields[f].place;
            places[f] = at == SIZE_MAX ? Place{record.line, 0, kBookFieldNames[f]}
                                       : Place{record.fields[at].line, Column(at), here[at]};
        }
        const std::vector<std::u16string> groupNames = GroupNames(fields[kGroups].text, plan.groupSplit);
        if (groupNames.empty() && std::all_of(fields.begin(), fields.begin() + kGroups,
                                              [](const Mapped& m) { return Trimmed16(m.text).empty(); })) {
            if (!warnings.Add({record.line, Column(0), here[0],
                               "no field the import uses holds text: the row is skipped"}))
                return false;
            ++report.skippedRows;
            continue;
        }
        if (book.users.size() == static_cast<std::size_t>(kMaxAddressBookUsers)) {
            error = {record.line, Column(0), here[0],
                     "user " + std::to_string(book.users.size() + 1) + ": an address book holds at most " +
                         std::to_string(kMaxAddressBookUsers) + " users"};
            return false;
        }
        UserRecord user{};
        const std::u16string key = Ascii16(Numbered('U', book.users.size() + 1));
        StoreSlot(user.userKey, key);
        char16_t* slots[] = {user.name, user.companyName, user.department, user.telephoneNumber,
                             user.faxNumber, user.emailAddress, user.address};
        for (std::size_t f = 0; f < kGroups; ++f) {
            if (!StoreSlot(slots[f], kFieldUnits, fields[f].text)) {
                error = {places[f].line, places[f].column, places[f].name,
                         TooLong(("the " + std::string(kBookFieldNames[f])).c_str(), fields[f].text.size(),
                                 kLongestFieldText)};
                return false;
            }
        }
        if (!WarnAboutUser(fields, places, warnings))
            return false;
        if (!fields[kName].text.empty()) {
            const auto person = people.emplace(fields[kName].text + u'\0' + fields[kFax].text, record.line).first;
            if (person->second != record.line &&
                !warnings.Add({places[kName].line, places[kName].column, places[kName].name,
                               "the same name and fax number as the user on line " +
                                   std::to_string(person->second) + "; both are kept"}))
                return false;
        }
        if (!AddToGroups(groupNames, key, places[kGroups].line, places[kGroups].column, places[kGroups].name, groups,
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

// What the readers keep of a file: the rows of twice as many users as a book
// holds (rows that give no user do not count against the book), the empty
// rows of an Excel sheet, and fields enough for them.
constexpr CsvLimits kReadLimits = {1 + 2 * static_cast<std::size_t>(kMaxAddressBookUsers), 100000, 1000000};

// False, with the error, when the reader stopped at `stoppedAt` (a line) with
// rows left unread.
bool ReadWhole(std::size_t stoppedAt, ImportError& error)
{
    if (stoppedAt == 0)
        return true;
    error = {stoppedAt, 0, "",
             "the file goes on past " + std::to_string(kReadLimits.records - 1) +
                 " rows, more than faxbook reads for an address book of at most " +
                 std::to_string(kMaxAddressBookUsers) + " users"};
    return false;
}

} // namespace

bool ImportCsvBook(const std::string& text, AddressBook& book, ImportError& error, char separator)
{
    ImportReport report;
    return ImportCsvBook(text, false, book, report, error, separator);
}

bool ImportCsvBook(const std::string& text, bool strict, AddressBook& book, ImportReport& report,
                   ImportError& error, char separator, std::optional<CsvSource> source, const std::string& columnMap)
{
    book = AddressBook{};
    report = ImportReport{};
    Warnings warnings(strict, report, error);
    std::vector<CsvRecord> records;
    CsvError csvError;
    std::size_t stoppedAt = 0;
    if (!ReadCsv(text, records, csvError, separator, kReadLimits, &stoppedAt)) {
        error = {csvError.line, csvError.fieldIndex, "",
                 csvError.message + " (character " + std::to_string(csvError.column) + ")"};
        return false;
    }
    if (records.empty()) {
        error = {1, 0, "", "the file has no header row"};
        return false;
    }
    // The header's own text must be UTF-8 as well.
    std::vector<std::string> header;
    for (std::size_t i = 0; i < records[0].fields.size(); ++i) {
        std::u16string ignored;
        if (!FieldText(records[0].fields[i], i + 1, "", ignored, error))
            return false;
        header.push_back(Trimmed(records[0].fields[i].text));
    }
    report.source = !columnMap.empty() ? CsvSource::ours : source ? *source : RecognizeCsvSource(header);
    // Messages name our own columns in small letters, others as the header does.
    std::vector<std::string> names = header;
    if (report.source == CsvSource::ours)
        for (std::string& name : names)
            name = Lowered(name);
    SourcePlan plan;
    std::size_t headerColumn = 0;
    std::string headerColumnName, headerMessage;
    if (!columnMap.empty()) {
        if (!PlanMappedColumns(header, columnMap, plan, headerColumn, headerColumnName, headerMessage)) {
            error = {records[0].line, headerColumn, headerColumnName, headerMessage};
            return false;
        }
    } else if (!PlanCsvSource(report.source, header, plan, headerColumn, headerColumnName, headerMessage)) {
        if (!source && report.source == CsvSource::ours && headerMessage.find("no column") != std::string::npos)
            headerMessage += "; nor is it an Outlook, Google Contacts or Thunderbird export (--format names one)";
        error = {records[0].line, headerColumn, headerColumnName, headerMessage};
        return false;
    }
    report.unusedColumns = UnusedColumns(plan, header);

    return BuildBook(records, 1, names, nullptr, plan, warnings, book, report, error) &&
           ReadWhole(stoppedAt, error);
}

bool ImportVcardBook(const std::string& text, bool strict, AddressBook& book, ImportReport& report,
                     ImportError& error, const VcardReading& reading)
{
    book = AddressBook{};
    report = ImportReport{};
    report.source = CsvSource::vcard;
    Warnings warnings(strict, report, error);
    VcardReading limited = reading;
    limited.cards = std::min(reading.cards, kReadLimits.records);
    VcardBook read;
    VcardError vcardError;
    if (!ReadVcards(text, limited, read, vcardError)) {
        error = {vcardError.line, 0, vcardError.property, vcardError.message};
        return false;
    }
    for (const VcardWarning& warning : read.warnings)
        if (!warnings.Add({warning.line, 0, "", warning.message}))
            return false;
    const std::vector<VcardRow>& rows = read.rows;
    const std::vector<std::string> names(kBookFieldNames.begin(), kBookFieldNames.end());
    SourcePlan plan;
    std::size_t column = 0;
    std::string columnName, message;
    PlanCsvSource(CsvSource::vcard, names, plan, column, columnName, message);
    std::vector<CsvRecord> records;
    std::vector<std::vector<std::string>> rowNames;
    for (const VcardRow& row : rows) {
        records.push_back(row.record);
        rowNames.push_back(row.sources);
    }
    return BuildBook(records, 0, names, &rowNames, plan, warnings, book, report, error) &&
           ReadWhole(read.stoppedAt, error);
}
