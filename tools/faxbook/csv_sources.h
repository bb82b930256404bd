// The address book programs whose CSV exports faxbook import reads, how each
// is recognised by its header, and which of its columns fill which field of a
// user.
//
// Recognition (column names compared without letter case or spaces at either
// end), in this order:
//   ours         the header names all of name, company, department, phone,
//                fax, email, address and groups
//   google       a column "Group Membership", or a pair "Phone N - Type" (or
//                "Phone N - Label", as newer exports name it) and "Phone N -
//                Value", or "E-mail N - Value" (N a number)
//   thunderbird  both "Display Name" and "Primary Email"
//   outlook      "E-mail Address" or any of "Business Fax", "Home Fax",
//                "Other Fax", with "First Name" or "Last Name"
//   otherwise ours, whose missing columns are then named.
//
// A field is filled by the first of its alternatives that gives text; an
// alternative joins the non-empty texts of its parts with its separator, a
// part joins the non-empty texts of its columns with a space. Columns a
// source does not have are empty.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// vcard is no CSV: a vCard file's cards, read by vcard_reader.h into rows of
// our own columns.
enum class CsvSource { ours, outlook, google, thunderbird, vcard };

// "ours", "outlook", "google", "thunderbird", "vcard"; false for any other name.
bool CsvSourceFromName(const std::string& name, CsvSource& source);
std::string CsvSourceNames();
// What the source is, for messages: "Outlook's contacts export".
const char* CsvSourceTitle(CsvSource source);

enum BookField { kName, kCompany, kDepartment, kPhone, kFax, kEmail, kAddress, kGroups, kBookFieldCount };
extern const std::array<const char*, kBookFieldCount> kBookFieldNames;

struct FieldAlternative {
    std::vector<std::vector<std::size_t>> parts;  // header column places
    std::u16string separator;
};

// A Google "Phone N - Type" (or "- Label") column and its "Phone N - Value".
struct PhonePair {
    std::size_t type, value;
};

enum class GroupSplit { semicolons, googleMembership, lines };

struct SourcePlan {
    CsvSource source = CsvSource::ours;
    std::array<std::vector<FieldAlternative>, kBookFieldCount> fields;
    std::vector<PhonePair> phonePairs;  // Google: phone and fax come from these
    GroupSplit groupSplit = GroupSplit::semicolons;
    std::vector<bool> used;  // by header column
};

CsvSource RecognizeCsvSource(const std::vector<std::string>& header);

// The plan for `header` read as `source`. False when a column the source
// needs is missing or named twice: `column` (from 1) and `message` say which.
bool PlanCsvSource(CsvSource source, const std::vector<std::string>& header, SourcePlan& plan,
                   std::size_t& column, std::string& columnName, std::string& message);

// The plan of `map`, "FIELD=COLUMN[,FIELD=COLUMN...]": each named field
// (name, company, department, phone, fax, email, address, groups; groups split
// on ";") filled from the named column, found as the recognition finds names;
// fields not named stay empty. False, with `message` (and the header column
// when it is one), for a pair that names no field, a field named twice, or a
// column the header lacks or names twice.
bool ParseColumnMap(const std::string& map, std::vector<std::pair<BookField, std::string>>& pairs,
                    std::string& message);
bool PlanMappedColumns(const std::vector<std::string>& header, const std::string& map, SourcePlan& plan,
                       std::size_t& column, std::string& columnName, std::string& message);

// Google's phone number of the pairs: the first whose type is "Work", else
// the first whose type holds no "Fax"; fax: "Work Fax", else "Home Fax", else
// any type holding "Fax". The place of the value column, or SIZE_MAX.
std::size_t GooglePhoneValue(const std::vector<PhonePair>& pairs, const std::vector<std::u16string>& texts, bool fax);
