// Reads vCard 2.1, 3.0 and 4.0 text into one row per card of the address
// book's fields (name, company, department, phone, fax, email, address,
// groups), so that the CSV import's rules build users and groups from them.
//
// Lines end with CR CR LF (as iOS writes them), CR LF, LF or CR, each one
// line end, counted as an editor counts lines. Lines are unfolded on the
// bytes, before any decoding (so a fold may fall inside a UTF-8 character):
// in 2.1 a quoted-printable value ending in "=" goes on with the next line,
// which is value from its first byte (a space there too); a line starting
// with a space or tab continues the one before (3.0 and 4.0 drop that one
// character, 2.1 keeps it). Property names and parameters are compared
// without letter case; a group prefix ("item1.TEL") is dropped.
// Values: ENCODING=QUOTED-PRINTABLE (2.1) is decoded to bytes; the bytes of a
// value are in its CHARSET (ISO-8859-1, windows-1252, UTF-8, SHIFT_JIS, any
// character set csv_encoding.h takes), else in the file's character set
// (VcardReading). Only the values a card takes are decoded: the bytes of
// others do not matter. Then "\," "\;" "\\" "\n" "\N" are unescaped (3.0,
// 4.0; 2.1 only "\;").
//
// Mapping:
//   name        FN, else N as "Given Additional Family" (empty parts skipped)
//   company     ORG, first component; department: ORG, second component
//   phone       the first TEL whose types hold no FAX, one of type WORK first
//   fax         the first TEL whose types hold FAX and WORK, else the first
//               whose types hold FAX and HOME, else the first whose types
//               hold FAX (a "tel:" prefix dropped)
//   email       the first EMAIL
//   address     the first ADR (one of type WORK first): street, locality,
//               "region postal-code", country joined by ", "
//   groups      CATEGORIES, split on ","; names joined by a line end; the
//               groups Android and Google put every contact in ("My
//               Contacts", "Starred in Android", "myContacts", "starred")
//               left out
// Other properties are ignored. Lines before the first BEGIN:VCARD and lines
// without ":" inside a card are skipped with a warning.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/faxbook/csv_reader.h"
#include "tools/faxbook/csv_sources.h"

// True when the text starts, after an optional UTF-8 byte order mark and
// blank lines, with BEGIN:VCARD (letter case ignored).
bool LooksLikeVcard(const std::string& text);
bool LooksLikeVcard(TextWindow& text);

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
    std::string property;  // the property whose value it is about, when one is
};

struct VcardWarning {
    std::size_t line = 0;
    std::string message;
};

// How the text is to be read.
struct VcardReading {
    // The file was decoded as a whole (a byte order mark, UTF-16's NUL bytes
    // or --encoding said how): values are UTF-8 text already, and CHARSET
    // counts for quoted-printable values only.
    bool decoded = false;
    // The character set of values without CHARSET (quoted-printable ones,
    // and all when the file was not decoded): --encoding's, empty for UTF-8.
    std::string charset;
    // The most cards read; the next BEGIN:VCARD ends the reading there.
    std::size_t cards = SIZE_MAX;
    // The most bytes of one unfolded line of a property a card reads, and of
    // a card's categories together; a line past it is an error.
    std::size_t lineBytes = SIZE_MAX;
};

struct VcardBook {
    std::vector<VcardRow> rows;
    std::vector<VcardWarning> warnings;  // lines skipped: the first 100 by line, then how many more
    std::size_t stoppedAt = 0;           // the line of the first card left unread; 0 when none was
};

// False at the first card that cannot be read: a BEGIN:VCARD that has no
// END:VCARD, an END:VCARD or other text outside a card after the first card,
// a value a card takes that is not text in its character set (or names a
// character set this system does not convert), a property a card reads
// longer than reading.lineBytes, or a card's categories longer together.
bool ReadVcards(const std::string& text, const VcardReading& reading, VcardBook& book, VcardError& error);

enum class VcardStep { card, end, error };

// ReadVcards' reading one card at a time, releasing the text of each line
// once it is read. Next gives `card` for a card, `end` at the end of the text
// or at reading.cards (then stoppedAt() is the line of the first card left
// unread), `error` at the first card that cannot be read; after `end` or
// `error` it gives `end`. The lines skipped are in warnings() as they come,
// and how many more at the end.
class VcardReader {
public:
    VcardReader(TextWindow& text, const VcardReading& reading);
    ~VcardReader();
    VcardReader(const VcardReader&) = delete;
    VcardReader& operator=(const VcardReader&) = delete;

    VcardStep Next(VcardRow& row, VcardError& error);
    const std::vector<VcardWarning>& warnings() const { return warnings_; }
    std::size_t stoppedAt() const { return stoppedAt_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    std::vector<VcardWarning> warnings_;
    std::size_t stoppedAt_ = 0;
};
