// Reads vCard 2.1, 3.0 and 4.0 text into one row per card of the address
// book's fields (name, company, department, phone, fax, email, address,
// groups), so that the CSV import's rules build users and groups from them.
//
// Lines are unfolded (a line starting with a space or tab continues the one
// before; in 2.1 also a quoted-printable value ending in "="). Property names
// and parameters are compared without letter case; a group prefix
// ("item1.TEL") is dropped. Values: "\," "\;" "\\" "\n" "\N" are unescaped
// (3.0, 4.0; 2.1 only "\;"); ENCODING=QUOTED-PRINTABLE (2.1) is decoded to
// bytes taken as UTF-8, whatever CHARSET says.
//
// Mapping:
//   name        FN, else N as "Given Additional Family" (empty parts skipped)
//   company     ORG, first component; department: ORG, second component
//   phone       the first TEL whose types hold no FAX, one of type WORK first
//   fax         the first TEL whose types hold FAX (a "tel:" prefix dropped)
//   email       the first EMAIL
//   address     the first ADR (one of type WORK first): street, locality,
//               "region postal-code", country joined by ", "
//   groups      CATEGORIES, split on ","; names joined by a line end
// Other properties are ignored.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "tools/faxbook/csv_reader.h"
#include "tools/faxbook/csv_sources.h"

// True when the text starts, after an optional UTF-8 byte order mark and
// blank lines, with BEGIN:VCARD (letter case ignored).
bool LooksLikeVcard(const std::string& text);

// The fields a reader joined from several components itself (a name from N,
// an address from ADR), and in each the byte offsets where every later
// component begins with its separator: there a text too long for its slot
// is best shortened.
struct ComposedFields {
    std::array<bool, kBookFieldCount> composed{};
    std::array<std::vector<std::size_t>, kBookFieldCount> breaks;
};

struct VcardRow {
    CsvRecord record;                 // the fields in the order above; every line the card's
    std::vector<std::string> sources; // the property each field came from ("FN", "N", "TEL", ...)
    ComposedFields composed;
};

struct VcardError {
    std::size_t line = 0;
    std::string message;
};

// False at the first card that cannot be read: a BEGIN:VCARD that has no
// END:VCARD, an END:VCARD or other text outside a card, a line without ":".
bool ReadVcards(const std::string& text, std::vector<VcardRow>& rows, VcardError& error);
