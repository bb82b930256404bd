// The address book programs whose exports faxbook import reads, one entry
// each in one table: its --format name, its title for messages, how its CSV
// header is recognised, which of its columns fill which field of a user, and
// its part of the help text. The recogniser, --format, the messages and the
// help's lists all come from that table.
//
// Recognition compares column names without letter case (A-Z, and the
// accented capitals of Latin-1) and without spaces at either end. The entries
// are tried in their rank's order: ours (every one of our eight columns),
// google, thunderbird, outlook (its English, German, French, Spanish, Italian
// and Dutch column names); a header that none of them knows is read as ours,
// whose missing columns are then named.
//
// A field is filled by the first of its alternatives that gives text: text
// with something other than spaces (when every alternative is blank, the
// first one that is not empty stands). An alternative joins the non-empty
// texts of its parts with its separator, a part joins the non-empty texts of
// its columns with a space (joined texts trimmed). A column is found by the
// first of its names that the header has; columns a source does not have are
// empty.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum BookField { kName, kCompany, kDepartment, kPhone, kFax, kEmail, kAddress, kGroups, kBookFieldCount };
extern const std::array<const char*, kBookFieldCount> kBookFieldNames;

enum class GroupSplit { semicolons, googleMembership, lines };

// One column of an export: its names in the export's languages, as keys
// (lower case, trimmed); the header holds one of them.
using SourceColumn = std::vector<std::string>;

// One way a source fills a field: parts of columns, the parts joined by
// `separator`.
struct SourceAlternative {
    std::vector<std::vector<SourceColumn>> parts;
    std::u16string separator;
};

// The header is the source's when it has, for every group of `allOf`, one
// of its columns (and `allOf` is not empty), or when `alsoWhen` says so.
struct HeaderKeys;
struct SourceRecognition {
    std::vector<std::vector<SourceColumn>> allOf;
    bool (*alsoWhen)(const HeaderKeys& header) = nullptr;
};

struct CsvSource {
    const char* name;         // for --format: "outlook"
    const char* title;        // for messages: "Outlook's contacts export"
    const char* exportOf;     // for "nor is it an Outlook export": "Outlook"; null when not recognised by header
    int rank;                 // recognition order, from 0; -1: never recognised from a header
    SourceRecognition recognition;
    std::array<std::vector<SourceAlternative>, kBookFieldCount> fields;
    bool everyColumn = false;      // every field's column must be in the header (our own columns)
    bool cards = false;            // its records come from the vCard reader
    bool googlePhones = false;     // phone and fax from the "Phone N - Type"/"- Value" pairs
    bool firstOfValues = false;    // a field of several values "a ::: b" gives its first
    bool shortRecords = false;     // records shorter than the header are read, the missing fields empty
    GroupSplit groupSplit = GroupSplit::semicolons;
    // The help's lines about the source: how its header is recognised and
    // how its columns are read (several lines, "\n" between them).
    const char* helpRecognised = nullptr;
    const char* helpFields = nullptr;
};

// The table, in the order of --format's list and the help.
const std::vector<CsvSource>& CsvSources();
const CsvSource& OurCsvSource();
const CsvSource& VcardSource();

// The source a --format name stands for (letter case ignored); null for any
// other name.
const CsvSource* CsvSourceNamed(const std::string& name);
// "ours, outlook, google, thunderbird or vcard"; with `between` "|":
// "ours|outlook|google|thunderbird|vcard".
std::string CsvSourceNames(const char* between = nullptr);
// "an Outlook, Google Contacts or Thunderbird": the sources recognised by
// their header besides ours.
std::string RecognisedExportNames();

// The header's column names as keys, with their places; built once per
// header, so that finding a name takes no pass over the header.
struct HeaderKeys {
    explicit HeaderKeys(const std::vector<std::string>& header);
    std::vector<std::string> keys;
    // The place of the column named `key` (SIZE_MAX when none) and whether
    // the header names it more than once (then `second` is its second place).
    bool Find(const std::string& key, std::size_t& place, std::size_t& second) const;
    bool Has(const std::string& key) const;

private:
    std::vector<std::pair<std::string, std::size_t>> sorted_;  // key, place; by key, then place
};

// "Business Fax " -> "business fax", "TÉLÉCOPIE" -> "télécopie".
std::string HeaderKey(const std::string& name);

// A Google "Phone N - Type" (or "- Label") column and its "Phone N - Value".
struct PhonePair {
    std::size_t type, value;
};

struct FieldAlternative {
    std::vector<std::vector<std::size_t>> parts;  // header column places
    std::u16string separator;
};

struct SourcePlan {
    const CsvSource* source = nullptr;
    std::array<std::vector<FieldAlternative>, kBookFieldCount> fields;
    std::vector<PhonePair> phonePairs;  // googlePhones: phone and fax come from these
    bool firstOfValues = false;
    bool shortRecords = false;
    GroupSplit groupSplit = GroupSplit::semicolons;
    std::vector<bool> used;  // by header column
    std::size_t columnsFound = 0;  // header columns the plan uses
};

const CsvSource& RecognizeCsvSource(const std::vector<std::string>& header);

// The plan for `header` read as `source`. False when a column the source
// needs is missing or named twice, or when the header has none of the
// source's columns: `column` (from 1) and `message` say which.
bool PlanCsvSource(const CsvSource& source, const std::vector<std::string>& header, SourcePlan& plan,
                   std::size_t& column, std::string& columnName, std::string& message);

// The pairs of `map`, "FIELD=COLUMN[+COLUMN...][,FIELD=COLUMN...]": each named
// field (name, company, department, phone, fax, email, address, groups)
// with the column names it joins. False, with `message`, for a pair that
// names no field or no column, or a field named twice.
bool ParseColumnMap(const std::string& map, std::vector<std::pair<BookField, std::vector<std::string>>>& pairs,
                    std::string& message);
// The plan of `map`: each named field filled from its columns, found as the
// recognition finds names, several joined with a space; groups split on ";";
// fields not named stay empty; records shorter than the header are read.
// False, with `message` (and the header column when it is one), for a bad
// map or a column the header lacks or names twice.
bool PlanMappedColumns(const std::vector<std::string>& header, const std::string& map, SourcePlan& plan,
                       std::size_t& column, std::string& columnName, std::string& message);

// One field of a user as the plan fills it, and the column it came from
// (SIZE_MAX when the plan has none for it).
// A text joined from several parts or columns is `composed`, and `breaks`
// holds where each later part begins with its separator.
struct MappedField {
    std::u16string text;
    std::size_t place = SIZE_MAX;
    bool composed = false;
    std::vector<std::size_t> breaks;
};

// The eight texts of one record's column texts (one per header column) as
// `plan` says: the alternatives, Google's phone pairs and first values.
std::array<MappedField, kBookFieldCount> MapSourceFields(const SourcePlan& plan,
                                                         const std::vector<std::u16string>& texts);

// Google's phone number of the pairs: the first whose type is "Work", else
// the first whose type holds no "Fax"; fax: "Work Fax", else "Home Fax", else
// any type holding "Fax"; a value of only spaces counts only when no pair
// has more. The place of the value column, or SIZE_MAX.
std::size_t GooglePhoneValue(const std::vector<PhonePair>& pairs, const std::vector<std::u16string>& texts, bool fax);
