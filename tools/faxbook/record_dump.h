// Every field of the records of a file by name, as JSON or CSV.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/faxbook/record_kinds.h"

using Bytes = std::vector<std::uint8_t>;

// The keys a member list names: each entry that a ";" ends, in order (the
// text after the last ";" names nobody and is left out, so are empty entries).
std::vector<std::u16string> MemberListKeys(const std::u16string& memberKeys);

// The file as JSON: "file" (when not empty), "kind", "fileBytes", for record arrays "recordSize",
// "wholeRecords", "trailingBytes" and "records" (each with its "record" index
// and fields; groups also with "members"), for single records "record". With
// `count`, only the records the library would use with that count; "count"
// and "usedRecords" say so. A single record shorter than its size reads as
// zeros past the file's end, as the registry reader does.
nlohmann::ordered_json DumpJson(const std::string& file, RecordKind kind, const Bytes& bytes, std::optional<std::int16_t> count);

// The same records as CSV: a header of field names ("record" first, the
// sender's fields as "sender.name" ...), then one line per record. Numbers
// that come in fours are written in one field, separated by spaces.
std::string DumpCsv(RecordKind kind, const Bytes& bytes, std::optional<std::int16_t> count);
