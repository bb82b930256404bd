// Builds an address book from a CSV file: a header row naming the columns
// name, company, department, phone, fax, email, address and groups (in any
// order, letter case ignored), then one user per record. The header may also
// be that of Outlook's, Google Contacts' or Thunderbird's export: csv_sources.h
// says how each is recognised and which columns fill which field. Columns the
// source's fields do not use are ignored (and listed in the report).
//
// Keys: the n-th user (from 1) gets the key "U" and n in four digits (U0001 to
// U1000); groups are made in the order their names first appear in the
// groups column and get "G0001", "G0002", ... . A group's member list names its
// users in file order, each key followed by ";" ("U0001;U0003;"); with keys of
// five characters a group holds at most 49 members.
// The groups column lists a user's group names separated by ";"; spaces
// around a name are dropped, empty names are skipped, and a name given twice
// counts once. Group names compare exactly: names that differ only in
// letter case stay two groups (with a warning).
//
// What import writes, check and export take: control characters are
// replaced or removed (a tab, and a line break outside the address, becomes
// a space; a line break in the address is kept; any other is removed), ";"
// in a group name becomes ",", a user without a name takes the company's,
// else the e-mail address. A text the import composes from several parts or
// columns (an address from its parts, a name from first, middle and last
// names) that does not fit its slot is shortened to fit: whole trailing parts
// dropped, else cut at the last space that fits, else after 65 units. A text
// taken as it stands that does not fit is refused, or shortened the same way
// with `cutLong`. Each of these is a warning that names the user.
//
// Warnings do not stop the import: a row whose fields are all empty (skipped,
// not a user), a user without a fax number, a fax number with characters the
// sheet's fax filter drops, a name or company with a comma or a double quote
// (the sheet refuses them when typed), the same name and fax number as an
// earlier user (both kept), a group name that differs from an earlier one
// only in letter case, and each change above.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "tools/faxbook/address_book.h"
#include "tools/faxbook/csv_sources.h"
#include "tools/faxbook/text_window.h"
#include "tools/faxbook/vcard_reader.h"

struct ImportError {
    ImportError() = default;
    ImportError(std::size_t line, std::size_t column, std::string columnName, std::string message,
                std::string contact = std::string())
        : line(line), column(column), columnName(std::move(columnName)), message(std::move(message)),
          contact(std::move(contact))
    {
    }

    std::size_t line = 0;       // 0 when the error is about the whole file
    std::size_t column = 0;     // the CSV column, from 1; 0 when none applies
    std::string columnName;     // the header's name of that column, when known
    std::string message;
    std::string contact;        // the user's name, when the message is about one
};

// "line 3, column 2 (company): message", "line 7, column 7 (address, Anna
// Lee): message"
std::string DescribeImportError(const ImportError& error);

// What an import noticed without stopping; a warning has the same place and
// message as an error.
struct ImportReport {
    std::vector<ImportError> warnings;
    std::size_t skippedRows = 0;  // rows with every field empty, or every field used
    const CsvSource* source = &OurCsvSource();  // as recognised or forced
    std::vector<std::string> unusedColumns;  // header names, in header order
};

// "line 3, column 2: warning: message"
std::string DescribeImportWarning(const ImportError& warning);

// Reads the CSV text (UTF-8; fields separated by `separator`, 0 for the one
// DetectCsvSeparator finds) into `book`. Returns false with the first error:
// malformed CSV, invalid UTF-8, a missing or repeated header column, a
// header with none of a forced source's columns, a record with too many or
// too few fields (another program's export, or --map: a shorter record is
// read with its missing fields empty, a longer one whose extra fields are
// all empty without them, with a warning once), a text taken as it stands
// that is longer than its slot (65 UTF-16 units for a field or group name),
// more than 1000 users, more than 9999 groups, or a group whose member list
// would pass its 299 units.
bool ImportCsvBook(const std::string& text, AddressBook& book, ImportError& error, char separator = 0);

// The same, with the warnings in `report`; when `strict`, the first warning is
// the error and the import stops there. `source` forces how the header is
// read; without it the header tells. `columnMap` is --map's FIELD=COLUMN list.
// `cutLong` shortens the texts taken as they stand that do not fit their
// slots, with a warning, instead of refusing them.
bool ImportCsvBook(const std::string& text, bool strict, AddressBook& book, ImportReport& report,
                   ImportError& error, char separator = 0, const CsvSource* source = nullptr,
                   const std::string& columnMap = std::string(), bool cutLong = false);

// The same for a vCard file's text, read as `reading` says: each card is one
// user, its properties mapped as vcard_reader.h says, with the same limits,
// warnings (and the reader's, for lines skipped) and `strict`; messages give
// the line of the card's BEGIN:VCARD. Errors also: a card without END:VCARD,
// text outside a card, a value that is not text in its character set (at its
// own line).
bool ImportVcardBook(const std::string& text, bool strict, AddressBook& book, ImportReport& report,
                     ImportError& error, const VcardReading& reading = VcardReading(), bool cutLong = false);

// The same, reading the text as it comes (a file decoded piece by piece):
// each record or card is built into the book as it is read and then let go,
// so that the import holds the book, the header and the record at hand. The
// result, the warnings and their order are those of the text read whole:
// after an error the reader goes on to where it would have stopped, and a
// record it refuses there is the error instead.
bool ImportCsvBook(TextWindow& text, bool strict, AddressBook& book, ImportReport& report, ImportError& error,
                   char separator = 0, const CsvSource* source = nullptr, const std::string& columnMap = std::string(),
                   bool cutLong = false);
bool ImportVcardBook(TextWindow& text, bool strict, AddressBook& book, ImportReport& report, ImportError& error,
                     const VcardReading& reading = VcardReading(), bool cutLong = false);
