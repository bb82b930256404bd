#include "tools/faxbook/csv_import.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>

#include "tools/common/utf_text.h"
#include "tools/faxbook/csv_reader.h"
#include "tools/faxbook/csv_sources.h"
#include "tools/faxbook/fitted_text.h"
#include "tools/faxbook/plain_text.h"
#include "tools/faxbook/readable_text.h"
#include "tools/faxbook/typed_text_rules.h"
#include "tools/faxbook/vcard_reader.h"
#include "tools/faxbook/whole_text_slots.h"

namespace {

// The export expects exactly this form of key: 7 with 'U' gives U0007, and the padding ends at
// four digits.
std::string Numbered(char letter, std::size_t number)
{
    char key[16];
    std::snprintf(key, sizeof key, "%c%04zu", letter, number);
    return key;
}

// Widens char by char, which is right only for ASCII, such as the keys from Numbered.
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
    return true;
}

std::string TooLong(const std::string& what, std::size_t units, std::size_t room)
{
    return what + " is " + std::to_string(units) + " UTF-16 units long; its slot holds " + std::to_string(room) +
           " (--cut-long shortens such texts)";
}

std::string Shortened(const std::string& what, std::size_t from, std::size_t to)
{
    return what + " of " + std::to_string(from) + " characters is shortened to " + std::to_string(to) +
           " to fit its " + std::to_string(kLongestFieldText) + "-character field";
}

// A group while the rows are being read. Its position in the vector decides its key, so drafts are
// never reordered or removed.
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
            // `error_` is the caller's own error object, so a caller that gets false just returns
            // false and the message is already in place.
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
    // Both maps lead to positions in the drafts. `exact` decides which group a user joins;
    // `folded` keeps the first group of each folded spelling and serves only the warning.
    std::map<std::u16string, std::size_t> exact;
    std::map<std::u16string, std::size_t> folded;
};

// One field of a user as the source's columns fill it, and the column it
// came from (SIZE_MAX when the source has none for it).
using Mapped = MappedField;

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
    // With `<=` an empty rest is still looked at and dropped as an empty name. After the last
    // piece `at` lies beyond the size, as the separator's length is added, and the loop ends.
    while (at <= text.size()) {
        std::size_t end = text.find(between, at);
        if (end == std::u16string::npos)
            end = text.size();
        const std::u16string name = Trimmed16(text.substr(at, end - at));
        at = end + between.size();
        // Empty pieces are no error: "Sales; ;Support;" gives two names.
        if (name.empty() || (split == GroupSplit::googleMembership && name.compare(0, 2, u"* ") == 0))
            continue;
        names.push_back(name);
    }
    return names;
}

bool AddToGroups(const std::vector<std::u16string>& groupNames, const std::u16string& userKey, std::size_t line,
                 std::size_t column, const std::string& columnName, const std::string& contact, bool cutLong,
                 std::vector<GroupDraft>& groups, GroupIndex& index, Warnings& warnings, ImportError& error)
{
    std::vector<std::size_t> joined;
    for (std::u16string name : groupNames) {
        std::string printable = Utf8FromUtf16(name);
        if (name.size() > kLongestFieldText) {
            if (!cutLong) {
                error = {line, column, columnName,
                         TooLong("the group name \"" + printable + "\"", name.size(), kLongestFieldText), contact};
                return false;
            }
            const std::size_t units = name.size();
            name = FittedText(name, {}, kLongestFieldText);
            printable = Utf8FromUtf16(name);
            if (!warnings.Add({line, column, columnName,
                               Shortened("the group name", units, name.size()) + ": it is \"" + printable + "\"",
                               contact}))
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

// The fields as messages call them.
const std::array<const char*, kGroups> kFieldTitles = {
    "name", "company", "department", "phone number", "fax number", "e-mail address", "address"};

ImportError At(const Place& place, const std::string& message, const std::string& contact = std::string())
{
    return {place.line, place.column, place.name, message, contact};
}

// The group names as the group file and export take them: without control
// characters (a line break or tab becomes a space) and without ";", which
// separates group names in our CSV and becomes ",". What was done goes to
// `notes`.
std::vector<std::u16string> ReadableGroupNames(const std::vector<std::u16string>& given, const Place& place,
                                               const std::string& contact, std::vector<ImportError>& notes)
{
    std::vector<std::u16string> names;
    for (std::u16string name : given) {
        std::vector<std::size_t> none;
        const std::string done = MakeReadable(name, false, none);
        name = Trimmed16(name);
        if (!done.empty())
            notes.push_back(At(place, "a group name holds " + done + ": the group is \"" + Utf8FromUtf16(name) + "\"",
                               contact));
        if (name.empty())
            continue;
        if (name.find(u';') != std::u16string::npos) {
            const std::string before = Utf8FromUtf16(name);
            std::replace(name.begin(), name.end(), u';', u',');
            notes.push_back(At(place, "the group name \"" + before +
                                          "\" holds \";\", which separates group names in the CSV that export "
                                          "writes: the group is \"" + Utf8FromUtf16(name) + "\"",
                               contact));
        }
        names.push_back(name);
    }
    return names;
}

// Makes the texts of one user fit what the record files' readers take:
// control characters replaced or removed, a missing name taken from the
// company or else the e-mail address, texts longer than their slot shortened
// when the import composed them (or when `cutLong`), else refused. What was
// done goes to `notes`; `contact` is set to the user's name, which messages
// about the other fields give.
bool FitUserTexts(std::array<Mapped, kBookFieldCount>& fields, std::array<Place, kBookFieldCount>& places,
                  bool cutLong, std::vector<ImportError>& notes, std::string& contact, ImportError& error)
{
    std::vector<std::pair<std::size_t, ImportError>> cleaned;  // by field
    for (std::size_t f = 0; f < kGroups; ++f) {
        const std::string done = MakeReadable(fields[f].text, f == kAddress, fields[f].breaks);
        if (!done.empty())
            cleaned.emplace_back(f, At(places[f], std::string("the ") + kFieldTitles[f] + " holds " + done));
    }
    std::vector<ImportError> standIn;
    if (Trimmed16(fields[kName].text).empty()) {
        for (const BookField from : {kCompany, kEmail}) {
            if (Trimmed16(fields[from].text).empty())
                continue;
            fields[kName] = fields[from];
            places[kName] = places[from];
            standIn.push_back(At(places[from], std::string("the contact has no name: its ") + kFieldTitles[from] +
                                                   " \"" + Utf8FromUtf16(fields[from].text) + "\" stands in"));
            break;
        }
    }
    contact = Utf8FromUtf16(fields[kName].text);
    const auto about = [&](std::size_t f) { return f == kName ? std::string() : contact; };
    for (auto& [f, note] : cleaned) {
        note.contact = about(f);
        notes.push_back(note);
    }
    notes.insert(notes.end(), standIn.begin(), standIn.end());
    for (std::size_t f = 0; f < kGroups; ++f) {
        Mapped& field = fields[f];
        if (field.text.size() <= kLongestFieldText)
            continue;
        const std::string title = std::string("the ") + kFieldTitles[f];
        if (!field.composed && !cutLong) {
            error = At(places[f], TooLong(title, field.text.size(), kLongestFieldText), about(f));
            return false;
        }
        const std::u16string fitted = FittedText(field.text, field.breaks, kLongestFieldText);
        notes.push_back(At(places[f], Shortened(title, field.text.size(), fitted.size()), about(f)));
        field.text = fitted;
    }
    return true;
}

// Warnings about one user's texts, in field order.
bool WarnAboutUser(const std::array<Mapped, kBookFieldCount>& fields, const std::array<Place, kBookFieldCount>& places,
                   Warnings& warnings)
{
    // Only these two fields go through the check for typed text; the fax number has its own below.
    for (const BookField f : {kName, kCompany}) {
        const std::string refused = TypedTextRefuses(fields[f].text);
        if (!refused.empty() &&
            !warnings.Add({places[f].line, places[f].column, places[f].name,
                           std::string("the ") + kBookFieldNames[f] + " holds " + refused +
                               ", which the sheet refuses when typed"}))
            return false;
    }
    const Place& fax = places[kFax];
    // A fax number of spaces only counts as none, and the return keeps the filter's warning from
    // being added to it.
    if (fields[kFax].text.find_first_not_of(u" ") == std::u16string::npos)
        return warnings.Add({fax.line, fax.column, fax.name, "the user has no fax number"});
    const std::string dropped = FaxFilterDrops(fields[kFax].text);
    if (!dropped.empty())
        return warnings.Add({fax.line, fax.column, fax.name,
                             "the fax number holds " + dropped + ", which the sheet's fax filter drops"});
    return true;
}

// A record with another number of fields than the header has: an error,
// or, where the plan reads short records, its missing fields empty and
// extra fields that are all empty dropped, with a warning once for the file.
bool FitRecordToHeader(const CsvRecord& record, const std::vector<std::string>& names, bool lenient, bool& warned,
                       Warnings& warnings, std::vector<CsvField>& fitted, ImportError& error)
{
    const std::size_t count = record.fields.size();
    const std::size_t column = std::min(count, names.size()) + 1;
    const std::string counts =
        "the record has " + std::to_string(count) + " fields, the header " + std::to_string(names.size());
    const bool extrasEmpty = std::all_of(record.fields.begin() + static_cast<std::ptrdiff_t>(std::min(count, names.size())),
                                         record.fields.end(), [](const CsvField& f) { return f.text.empty(); });
    if (!lenient || !extrasEmpty || count == 0) {
        error = {record.line, column, column <= names.size() ? names[column - 1] : "", counts};
        return false;
    }
    if (!warned) {
        warned = true;
        const std::string what = count < names.size() ? "; the missing fields are read as empty"
                                                      : "; the extra fields are empty and ignored";
        if (!warnings.Add({record.line, column, column <= names.size() ? names[column - 1] : "",
                           counts + what + " (said once for the file)"}))
            return false;
    }
    fitted.assign(record.fields.begin(), record.fields.begin() + static_cast<std::ptrdiff_t>(std::min(count, names.size())));
    CsvField missing;
    missing.line = record.fields.back().line;
    fitted.resize(names.size(), missing);
    return true;
}

bool AllFieldsEmpty(const CsvRecord& record)
{
    // Only truly empty texts count here. A row of spaces gets past this and is caught in BuildBook
    // once its fields are mapped.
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
    if (error.column != 0)
        where += (where.empty() ? "" : ", ") + std::string("column ") + std::to_string(error.column);
    // The column's name and the contact in brackets: "line 7, column 3 (address, Anna Lee)".
    std::string named = error.columnName;
    if (!error.contact.empty())
        named += (named.empty() ? "" : ", ") + error.contact;
    if (!where.empty() && !named.empty())
        where += " (" + named + ")";
    return where.empty() ? error.message : where + ": " + error.message;
}

namespace {

// The UTF-16 places of byte offsets into UTF-8 text (each at a character's
// first byte or the end).
std::vector<std::size_t> Utf16Places(const std::string& text, const std::vector<std::size_t>& offsets)
{
    std::vector<std::size_t> places;
    for (const std::size_t offset : offsets) {
        std::size_t units = 0;
        for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            units += (byte & 0xC0) != 0x80;
            units += byte >= 0xF0;
        }
        places.push_back(units);
    }
    return places;
}

// One row for BuildBook: its record and, for a vCard, the property each
// field came from and which fields the reader composed.
struct BookRow {
    CsvRecord record;
    std::vector<std::string> sources;
    const ComposedFields* composed = nullptr;
};

// The next row, in place of what `row` held; false when there is none.
using NextRow = std::function<bool(BookRow& row)>;

// Builds the users and groups from the rows `nextRow` gives, their fields
// read as `plan` says. `names` names the columns in messages; `rowNames`, when
// set, says that each row names its fields itself (a vCard's properties), and
// messages then give no column number. `cutLong` shortens texts taken as they
// stand that do not fit their slots, instead of refusing them. `full` says
// that it stopped at a user past the book's limit.
bool BuildBook(const NextRow& nextRow, const std::vector<std::string>& names, bool rowNames,
               const SourcePlan& plan, bool cutLong, Warnings& warnings, AddressBook& book, ImportReport& report,
               ImportError& error, bool& full)
{
    full = false;
    const auto Column = [&](std::size_t at) { return rowNames ? std::size_t{0} : at + 1; };
    std::vector<GroupDraft> groups;
    GroupIndex groupIndex;
    // Each user's name and fax number (joined by a NUL, which no text holds)
    // and the line it first appears on.
    std::map<std::u16string, std::size_t> people;
    bool fittedOnce = false;
    // Rows whose fields are all empty (a sheet's unused rows) are named one
    // by one up to kNamedEmptyRows, then counted in one warning at the end.
    constexpr std::size_t kNamedEmptyRows = 100;
    std::size_t emptyRows = 0, lastEmptyLine = 0;
    BookRow row;
    while (nextRow(row)) {
        const CsvRecord& record = row.record;
        const std::vector<std::string>& here = rowNames ? row.sources : names;
        if (AllFieldsEmpty(record)) {
            if (++emptyRows <= kNamedEmptyRows &&
                !warnings.Add({record.line, Column(0), here[0], "every field of the row is empty: the row is skipped"}))
                return false;
            lastEmptyLine = record.line;
            ++report.skippedRows;
            continue;
        }
        std::vector<CsvField> fitted;
        if (record.fields.size() != names.size() &&
            !FitRecordToHeader(record, names, plan.shortRecords, fittedOnce, warnings, fitted, error))
            return false;
        const std::vector<CsvField>& recordFields = fitted.empty() ? record.fields : fitted;
        std::vector<std::u16string> columnTexts(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!FieldText(recordFields[i], Column(i), here[i], columnTexts[i], error))
                return false;
        std::array<Mapped, kBookFieldCount> fields = MapSourceFields(plan, columnTexts);
        if (row.composed != nullptr) {
            const ComposedFields& composed = *row.composed;
            for (std::size_t f = 0; f < kBookFieldCount; ++f) {
                if (!composed.composed[f])
                    continue;
                fields[f].composed = true;
                fields[f].breaks = Utf16Places(record.fields[f].text, composed.breaks[f]);
            }
        }
        std::array<Place, kBookFieldCount> places;
        for (std::size_t f = 0; f < kBookFieldCount; ++f) {
            const std::size_t at = fields[f].place;
            places[f] = at == SIZE_MAX ? Place{record.line, 0, kBookFieldNames[f]}
                                       : Place{recordFields[at].line, Column(at), here[at]};
        }
        // What the texts need to be stored is said once the row is known to be a user.
        std::vector<ImportError> notes;
        std::string contact;
        if (!FitUserTexts(fields, places, cutLong, notes, contact, error))
            return false;
        const std::vector<std::u16string> groupNames =
            ReadableGroupNames(GroupNames(fields[kGroups].text, plan.groupSplit), places[kGroups], contact, notes);
        if (groupNames.empty() && std::all_of(fields.begin(), fields.begin() + kGroups,
                                              [](const Mapped& m) { return Trimmed16(m.text).empty(); })) {
            if (!warnings.Add({record.line, Column(0), here[0],
                               "no field the import uses holds text: the row is skipped"}))
                return false;
            ++report.skippedRows;
            continue;
        }
        if (book.users.size() == static_cast<std::size_t>(kMaxAddressBookUsers)) {
            full = true;
            error = {record.line, Column(0), here[0],
                     "user " + std::to_string(book.users.size() + 1) + ": an address book holds at most " +
                         std::to_string(kMaxAddressBookUsers) + " users"};
            return false;
        }
        for (const ImportError& note : notes)
            if (!warnings.Add(note))
                return false;
        UserRecord user{};
        const std::u16string key = Ascii16(Numbered('U', book.users.size() + 1));
        StoreSlot(user.userKey, key);
        char16_t* slots[] = {user.name, user.companyName, user.department, user.telephoneNumber,
                             user.faxNumber, user.emailAddress, user.address};
        for (std::size_t f = 0; f < kGroups; ++f) {
            if (!StoreSlot(slots[f], kFieldUnits, fields[f].text)) {
                error = At(places[f], TooLong(std::string("the ") + kFieldTitles[f], fields[f].text.size(),
                                              kLongestFieldText), contact);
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
        if (!AddToGroups(groupNames, key, places[kGroups].line, places[kGroups].column, places[kGroups].name, contact,
                         cutLong, groups, groupIndex, warnings, error))
            return false;
        book.users.push_back(user);
    }
    if (emptyRows > kNamedEmptyRows &&
        !warnings.Add({lastEmptyLine, 0, "",
                       std::to_string(emptyRows - kNamedEmptyRows) +
                           " more rows whose fields are all empty are skipped"}))
        return false;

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
// rows of an Excel sheet, and fields enough for them; one record (or a
// vCard's line) of at most 1 MiB, far more than a contact's texts, so that
// no one text of the file is held whole whatever its length.
constexpr CsvLimits kReadLimits = {1 + 2 * static_cast<std::size_t>(kMaxAddressBookUsers), 100000, 1000000, 65536,
                                   std::size_t{1} << 20};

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

// The short form for callers that need only the book: not strict, and the warnings are dropped
// with the local report. The export uses it for its final comparison.
bool ImportCsvBook(const std::string& text, AddressBook& book, ImportError& error, char separator)
{
    ImportReport report;
    return ImportCsvBook(text, false, book, report, error, separator);
}

bool ImportCsvBook(const std::string& text, bool strict, AddressBook& book, ImportReport& report,
                   ImportError& error, char separator, const CsvSource* source, const std::string& columnMap,
                   bool cutLong)
{
    TextWindow window(text);
    return ImportCsvBook(window, strict, book, report, error, separator, source, columnMap, cutLong);
}

bool ImportVcardBook(const std::string& text, bool strict, AddressBook& book, ImportReport& report,
                     ImportError& error, const VcardReading& reading, bool cutLong)
{
    TextWindow window(text);
    return ImportVcardBook(window, strict, book, report, error, reading, cutLong);
}

namespace {

ImportError FromCsvError(const CsvError& csvError)
{
    return {csvError.line, csvError.fieldIndex, "",
            csvError.message + " (character " + std::to_string(csvError.column) + ")"};
}

// The import of the records after the header, as `plan` says; false with
// the error. The reader's errors come first: a file the reader refuses
// further on is refused for that, as when the whole file is read first;
// only a user past the book's limit (`full`) ends the reading at once.
bool ImportCsvRecords(CsvReader& reader, std::vector<CsvRecord>& headerOnly, bool strict, AddressBook& book,
                      ImportReport& report, ImportError& error, const CsvSource* source,
                      const std::string& columnMap, bool cutLong, bool& readerFailed, bool& full)
{
    Warnings warnings(strict, report, error);
    CsvError csvError;
    const auto Next = [&](BookRow& row) {
        const CsvStep step = reader.Next(row.record, csvError);
        readerFailed = step == CsvStep::error;
        return step == CsvStep::record;
    };
    if (headerOnly.empty()) {
        error = {1, 0, "", "the file has no header row"};
        return false;
    }
    CsvRecord& first = headerOnly[0];
    const std::size_t headerLine = first.line;
    // The header's own text must be UTF-8 as well.
    std::vector<std::string> header;
    header.reserve(first.fields.size());
    for (std::size_t i = 0; i < first.fields.size(); ++i) {
        std::u16string ignored;
        if (!FieldText(first.fields[i], i + 1, "", ignored, error))
            return false;
        if (ignored.find(u'\0') != std::u16string::npos) {
            error = {first.line, i + 1, "", "the column name holds a NUL character"};
            return false;
        }
        header.push_back(Trimmed(first.fields[i].text));
        std::string().swap(first.fields[i].text);
    }
    headerOnly.clear();
    headerOnly.shrink_to_fit();
    report.source = !columnMap.empty() ? &OurCsvSource() : source ? source : &RecognizeCsvSource(header);
    // Messages name our own columns in small letters, others as the header does.
    std::vector<std::string> lowered;
    if (report.source->everyColumn)
        for (const std::string& name : header)
            lowered.push_back(Lowered(name));
    const std::vector<std::string>& names = report.source->everyColumn ? lowered : header;
    SourcePlan plan;
    std::size_t headerColumn = 0;
    std::string headerColumnName, headerMessage;
    if (!columnMap.empty()) {
        if (!PlanMappedColumns(header, columnMap, plan, headerColumn, headerColumnName, headerMessage)) {
            error = {headerLine, headerColumn, headerColumnName, headerMessage};
            return false;
        }
    } else if (!PlanCsvSource(*report.source, header, plan, headerColumn, headerColumnName, headerMessage)) {
        if (!source && report.source == &OurCsvSource() && headerMessage.find("no column") != std::string::npos)
            headerMessage += "; nor is it " + RecognisedExportNames() + " export (--format names one)";
        error = {headerLine, headerColumn, headerColumnName, headerMessage};
        return false;
    }
    report.unusedColumns = UnusedColumns(plan, header);
    if (!BuildBook(Next, names, false, plan, cutLong, warnings, book, report, error, full)) {
        if (readerFailed)
            error = FromCsvError(csvError);
        return false;
    }
    if (readerFailed) {
        error = FromCsvError(csvError);
        return false;
    }
    return ReadWhole(reader.stoppedAt(), error);
}

} // namespace

bool ImportCsvBook(TextWindow& text, bool strict, AddressBook& book, ImportReport& report, ImportError& error,
                   char separator, const CsvSource* source, const std::string& columnMap, bool cutLong)
{
    book = AddressBook{};
    report = ImportReport{};
    CsvReader reader(text, separator, kReadLimits);
    std::vector<CsvRecord> headerOnly(1);
    CsvError csvError;
    const CsvStep step = reader.Next(headerOnly[0], csvError);
    if (step == CsvStep::error) {
        error = FromCsvError(csvError);
        return false;
    }
    if (step == CsvStep::end)
        headerOnly.clear();
    bool readerFailed = false, full = false;
    if (ImportCsvRecords(reader, headerOnly, strict, book, report, error, source, columnMap, cutLong, readerFailed,
                         full))
        return true;
    if (readerFailed) {
        book = AddressBook{};
        report = ImportReport{};
        return false;
    }
    if (full)
        return false;
    // Stopped before the reader did: the reader's refusal of a record
    // further on is the error, as when the whole file is read first.
    CsvRecord ignored;
    for (;;) {
        const CsvStep more = reader.Next(ignored, csvError);
        if (more == CsvStep::end)
            return false;
        if (more == CsvStep::error) {
            book = AddressBook{};
            report = ImportReport{};
            error = FromCsvError(csvError);
            return false;
        }
    }
}

bool ImportVcardBook(TextWindow& text, bool strict, AddressBook& book, ImportReport& report, ImportError& error,
                     const VcardReading& reading, bool cutLong)
{
    book = AddressBook{};
    report = ImportReport{};
    report.source = &VcardSource();
    VcardReading limited = reading;
    limited.cards = std::min(reading.cards, kReadLimits.records);
    limited.lineBytes = std::min(reading.lineBytes, kReadLimits.recordBytes);
    VcardReader reader(text, limited);
    // The book's own warnings come after the reader's (the lines skipped),
    // all of which are known only once the reader is done.
    ImportReport built;
    ImportError builtError;
    Warnings builtWarnings(false, built, builtError);
    VcardError vcardError;
    bool readerFailed = false;
    ComposedFields composed;
    const auto Next = [&](BookRow& row) {
        VcardRow card;
        const VcardStep step = reader.Next(card, vcardError);
        readerFailed = step == VcardStep::error;
        if (step != VcardStep::card)
            return false;
        row.record = std::move(card.record);
        row.sources = std::move(card.sources);
        composed = std::move(card.composed);
        row.composed = &composed;
        return true;
    };
    const std::vector<std::string> names(kBookFieldNames.begin(), kBookFieldNames.end());
    SourcePlan plan;
    std::size_t column = 0;
    std::string columnName, message;
    PlanCsvSource(VcardSource(), names, plan, column, columnName, message);
    // The book is built with every warning kept; under strict the first of
    // them is the error once the reader's own are known.
    AddressBook builtBook;
    bool full = false;
    const bool builtOk =
        BuildBook(Next, names, true, plan, cutLong, builtWarnings, builtBook, built, builtError, full);
    if (!readerFailed && !full) {
        // Read on to where the reader stops, as when the whole file is read
        // first; a user past the book's limit ends the reading there.
        VcardRow ignored;
        VcardStep more = VcardStep::card;
        while (more == VcardStep::card)
            more = reader.Next(ignored, vcardError);
        readerFailed = more == VcardStep::error;
    }
    if (readerFailed) {
        error = {vcardError.line, 0, vcardError.property, vcardError.message};
        return false;
    }
    Warnings warnings(strict, report, error);
    for (const VcardWarning& warning : reader.warnings())
        if (!warnings.Add({warning.line, 0, "", warning.message}))
            return false;
    for (const ImportError& warning : built.warnings)
        if (!warnings.Add(warning))
            return false;
    if (!builtOk) {
        error = builtError;
        return false;
    }
    report.skippedRows = built.skippedRows;
    book = std::move(builtBook);
    return ReadWhole(reader.stoppedAt(), error);
}
