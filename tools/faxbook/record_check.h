// What a reader of the address book, recipient and registry record files would
// trip on, found before it does.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/faxbook/record_dump.h"
#include "tools/faxbook/record_kinds.h"

struct CheckedFile {
    std::string path;
    RecordKind kind = RecordKind::unknown;
    Bytes bytes;
};

struct Finding {
    std::string file;
    long record = -1;   // -1: the file as a whole
    std::string field;  // "" when no field applies
    std::string message;
};

// "FILE: record 3, field name: message"
std::string DescribeFinding(const Finding& finding);

// Checks the files together:
// - a record array whose length is not a whole number of records (reported at
//   the record and field where the data ends);
// - a text slot without a terminator, in the records a reader uses;
// - in those slots, a lone UTF-16 surrogate, and a control character (below
//   U+0020, and U+007F) other than CR and LF in an address, the one text
//   that may run over several lines;
// - in a user file, an empty key, a key with ";" in it, a key used twice;
// - in a group file, a member list entry that names no user of the user file
//   checked with it (or that no key can match), and a last key without ";";
// - a count beyond the data: the user or group count of a count record
//   ("CountInfo" for the user and group files; a file whose name holds "Pout"
//   for the recipient file) above the whole records of the file, negative, or
//   above 1000 users;
// - a count or cover record of the wrong size, a file of unknown kind.
// `count`, when given, is the count of every record array and replaces those
// of count records.
std::vector<Finding> CheckFiles(const std::vector<CheckedFile>& files, std::optional<std::int16_t> count);
