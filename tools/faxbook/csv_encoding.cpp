/*
 * Decodes the bytes of a CSV file to UTF-8 text and words the messages for input that cannot be
 * decoded. DecodeCsvBytes settles the encoding from the byte order mark and the caller's choice,
 * drops the mark and hands the rest to one of two decoders. Both decoders build UTF-16 units
 * first, so that ErrorAfter can count the place of a failure from the units already decoded, and
 * convert to UTF-8 at the end. UTF-8 input skips them and is copied unchecked; NotUtf8Advice looks
 * at such bytes separately.
 */
#include "tools/faxbook/csv_encoding.h"

#include <array>
#include <string_view>

#include "tools/common/utf_text.h"

namespace {

struct NamedEncoding {
    const char* name;
    CsvEncoding encoding;
};

// The names must be in lower case, because CsvEncodingFromName lowers only what it is given.
// CsvEncodingNames lists them in this order, second names included.
constexpr NamedEncoding kNames[] = {
    {"utf-8", CsvEncoding::utf8},
    {"utf-16le", CsvEncoding::utf16le},
    {"utf-16be", CsvEncoding::utf16be},
    {"windows-1252", CsvEncoding::windows1252},
    {"cp1252", CsvEncoding::windows1252},
    {"iso-8859-1", CsvEncoding::latin1},
    {"latin1", CsvEncoding::latin1},
};

// Windows-1252 at 0x80-0x9F; 0 where the code page has no character.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98
};

// The character of a Windows-1252 byte; 0 when there is none.
char16_t FromWindows1252(unsigned char byte)
{
    // Only 0x80 to 0x9F need the table: 0x80 takes entry 0, U+20AC, while 0xE9 is outside the
    // range and stays U+00E9. The byte 0 also gives 0, so a caller that takes 0 as "no character"
    // has to look at the byte too.
    return byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : byte;
}

struct ByteOrderMark {
    const char* bytes;
    std::size_t size;
    CsvEncoding encoding;
    const char* name;
};

// No mark is the beginning of another, so the order of the entries does not matter.
constexpr ByteOrderMark kMarks[] = {
    {"\xEF\xBB\xBF", 3, CsvEncoding::utf8, "UTF-8"},
    {"\xFF\xFE", 2, CsvEncoding::utf16le, "UTF-16LE"},
    {"\xFE\xFF", 2, CsvEncoding::utf16be, "UTF-16BE"},
};

// The error's place: just after `before`, counting lines as the CSV reader
// does (CR LF, LF or CR end a line) and characters, not UTF-16 units.
CsvDecodeError ErrorAfter(const std::u16string& before, std::string message)
{
    CsvDecodeError error{1, 1, std::move(message)};
    for (std::size_t i = 0; i < before.size(); ++i) {
        const char16_t c = before[i];
        // A CR before an LF counts neither as a line end nor as a character; the LF that follows
        // ends the line once for both.
        if (c == u'\n' || (c == u'\r' && (i + 1 == before.size() || before[i + 1] != u'\n'))) {
            ++error.line;
            error.character = 1;
        } else if (c != u'\r' && (c < 0xDC00 || c > 0xDFFF)) {
            // Low surrogates (0xDC00 to 0xDFFF) are passed over, so a surrogate pair counts as one
            // character, at its high half.
            ++error.character;
        }
    }
    return error;
}

bool DecodeUtf16(std::string_view bytes, bool littleEndian, std::string& text, CsvDecodeError& error)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // The condition leaves a last odd byte unread, so `units` holds every whole unit when the cut
    // character is reported below.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // The bytes AC 20 in little-endian order give 0xAC | 0x20 << 8 = 0x20AC; big-endian text
        // has the same unit as 20 AC.
        units.push_back(static_cast<char16_t>(littleEndian ? first | second << 8 : second | first << 8));
    }
    if (bytes.size() % 2 != 0) {
        error = ErrorAfter(units, "the file is UTF-16 but its last character is cut: an odd number of bytes");
        return false;
    }
    // This has to come before the conversion, since a lone surrogate has no UTF-8 form.
    const std::size_t lone = FindLoneSurrogate(units);
    if (lone != std::u16string::npos) {
        error = ErrorAfter(units.substr(0, lone), "a lone UTF-16 surrogate (not a character)");
        return false;
    }
    text = Utf8FromUtf16(units);
    return true;
}

// Latin-1 cannot fail here, as each byte is its own code point; only the Windows-1252 table has
// gaps.
bool DecodeSingleBytes(std::string_view bytes, bool windows1252, std::string& text, CsvDecodeError& error)
{
    std::u16string units;
    units.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        const char16_t c = windows1252 ? FromWindows1252(value) : value;
        // A zero byte maps to 0 rightly and is kept; 0 from any other byte marks a gap in the
        // table.
        if (c == 0 && value != 0) {
            static const char kHex[] = "0123456789ABCDEF";
            error = ErrorAfter(units, std::string("the byte 0x") + kHex[value >> 4] + kHex[value & 15] +
                                          " has no character in Windows-1252");
            return false;
        }
        units.push_back(c);
    }
    text = Utf8FromUtf16(units);
    return true;
}

} // namespace

bool CsvEncodingFromName(const std::string& name, CsvEncoding& encoding)
{
    // Only A to Z are lowered, by hand, so the result does not depend on the locale.
    std::string lowered = name;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const NamedEncoding& known : kNames) {
        if (lowered == known.name) {
            encoding = known.encoding;
            return true;
        }
    }
    return false;
}

std::string CsvEncodingNames()
{
    std::string names;
    for (const NamedEncoding& known : kNames)
        names += (names.empty() ? "" : ", ") + std::string(known.name);
    return names;
}

std::string DescribeCsvDecodeError(const CsvDecodeError& error)
{
    if (error.line == 0)
        return error.message;
    return "line " + std::to_string(error.line) + ", character " + std::to_string(error.character) + ": " +
           error.message;
}

bool DecodeCsvBytes(const std::string& bytes, CsvEncoding encoding, std::string& text, CsvDecodeError& error)
{
    std::string_view rest = bytes;
    for (const ByteOrderMark& mark : kMarks) {
        // compare cuts the length to what `rest` holds, so a file shorter than a mark does not
        // match it.
        if (rest.compare(0, mark.size, std::string_view(mark.bytes, mark.size)) != 0)
            continue;
        if (encoding != CsvEncoding::automatic && encoding != mark.encoding) {
            error = {1, 1, std::string("the file starts with a ") + mark.name +
                               " byte order mark, but --encoding names another encoding"};
            return false;
        }
        // From here on `automatic` has become the mark's encoding; without a mark it stays and is
        // treated as UTF-8 below.
        encoding = mark.encoding;
        rest.remove_prefix(mark.size);
        break;
    }
    switch (encoding) {
    case CsvEncoding::utf16le:
    case CsvEncoding::utf16be:
        return DecodeUtf16(rest, encoding == CsvEncoding::utf16le, text, error);
    case CsvEncoding::windows1252:
    case CsvEncoding::latin1:
        return DecodeSingleBytes(rest, encoding == CsvEncoding::windows1252, text, error);
    case CsvEncoding::automatic:
    case CsvEncoding::utf8:
        break;
    }
    text.assign(rest.begin(), rest.end());
    return true;
}

std::string NotUtf8Advice(const std::string& bytes)
{
    std::u16string ignored;
    Utf8Problem problem;
    std::string_view rest = bytes;
    bool single = true;
    bool bad = false;
    std::size_t at = 0;  // where `rest` starts in `bytes`
    // Each pass stops at the first bad byte and the next one starts just after it, so all bad
    // bytes get judged until one does not fit.
    while (!Utf16FromUtf8(rest, ignored, problem)) {
        bad = true;
        const std::size_t offset = at + problem.offset;
        const auto value = static_cast<unsigned char>(bytes[offset]);
        // The neighbours are looked up in `bytes`, not `rest`, because `rest` no longer holds the
        // byte before its start. Two high bytes side by side thus rule out the Windows-1252 guess.
        const bool asciiBefore = offset == 0 || static_cast<unsigned char>(bytes[offset - 1]) < 0x80;
        const bool asciiAfter = offset + 1 == bytes.size() || static_cast<unsigned char>(bytes[offset + 1]) < 0x80;
        if (!asciiBefore || !asciiAfter || FromWindows1252(value) == 0) {
            single = false;
            break;
        }
        at = offset + 1;
        // `at` may equal the size after a bad last byte; substr then gives an empty view and does
        // not throw.
        rest = std::string_view(bytes).substr(at);
    }
    if (!bad)
        return std::string();
    if (single)
        return "the file is not UTF-8; it looks like Windows-1252 (Excel's \"CSV\" on Western Windows): try "
               "--encoding windows-1252";
    return "the file is not UTF-8: name its encoding with --encoding (" + CsvEncodingNames() + ")";
}
