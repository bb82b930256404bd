// The fields of each record kind by name, offset and form, read straight from
// the record structs of the library, so that dumping and checking walk one
// table instead of knowing each layout.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/faxbook/record_kinds.h"

enum class FieldForm {
    text,     // UTF-16 slot of `count` code units
    number,   // signed 16-bit little-endian
    numbers,  // `count` signed 16-bit values
    bytes,    // `count` raw bytes
    user,     // an embedded user record (the cover sheet's sender)
};

struct RecordField {
    const char* name;
    std::size_t offset;
    FieldForm form;
    std::size_t count;  // units, values or bytes; 1 for number and user
    std::size_t bytes() const;
};

// The fields of one record of the kind, in layout order.
const std::vector<RecordField>& RecordFields(RecordKind kind);

// The field that holds byte `offset` of a record of the kind ("" past the end);
// the sender's fields come as "sender.name" and so on.
std::string FieldAt(RecordKind kind, std::size_t offset);

// Values read from little-endian bytes.
std::int16_t ReadNumber(const std::uint8_t* at);
std::u16string ReadUnits(const std::uint8_t* at, std::size_t units);
