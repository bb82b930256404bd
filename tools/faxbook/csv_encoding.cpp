/*
 * Turns bytes in a named encoding into UTF-8 and words the messages for bytes that are not text in
 * it. DecodeCharset resolves the name through TextEncodingFromName, which tries the table here
 * before asking the platform, then decodes with the code here or hands the bytes to the platform.
 * Utf16ByNulBytes and StartsWithByteOrderMark only look at the bytes and convert nothing.
 * NotUtf8Advice is for use after a UTF-8 reading has failed: it scans the bytes again to choose
 * which advice to give.
 */
#include "tools/faxbook/csv_encoding.h"

#include <algorithm>
#include <array>
#include <istream>
#include <sstream>
#include <string_view>

#include "tools/common/utf_text.h"
#include "tools/faxbook/text_decoding.h"

namespace {

// `name` must be in small letters, since the lookup lowers only the name it is asked for.
struct NamedEncoding {
    const char* name;
    CsvEncoding encoding;
};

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

// Bytes outside 0x80-0x9F are their own code point: 0xE9 gives U+00E9, while 0x80 gives U+20AC
// from the table and 0x81 gives 0. Byte 0 gives 0 as well, so a caller that takes 0 for "no
// character" must tell the two apart.
char16_t FromWindows1252(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : byte;
}

const auto& kMarks = kByteOrderMarks;

// The error's place: just after `before`, counting lines as the CSV reader
// does (CR CR LF, CR LF, LF or CR end a line) and characters, not UTF-16
// units.
CsvDecodeError ErrorAfter(const std::u16string& before, std::string message)
{
    CsvDecodeError error{1, 1, std::move(message)};
    for (std::size_t i = 0; i < before.size(); ++i) {
        const char16_t c = before[i];
        const bool crBeforeLf = i + 1 < before.size() && (before[i + 1] == u'\n' ||
                                                           (before[i + 1] == u'\r' && i + 2 < before.size() &&
                                                            before[i + 2] == u'\n'));
        if (c == u'\n' || (c == u'\r' && !crBeforeLf)) {
            ++error.line;
            error.character = 1;
        } else if (c != u'\r' && (c < 0xDC00 || c > 0xDFFF)) {
            // Low surrogates do not get here, so a surrogate pair counts once, by its high half.
            ++error.character;
        }
    }
    return error;
}

// `text` is written only on success. A byte order mark is not skipped: it becomes a unit like any
// other.
bool DecodeUtf16(std::string_view bytes, bool littleEndian, std::string& text, CsvDecodeError& error)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // The casts to unsigned char above matter here: a negative char would spread its sign bits
        // over the other byte. Little-endian 41 00 gives 0x0041.
        units.push_back(static_cast<char16_t>(littleEndian ? first | second << 8 : second | first << 8));
    }
    // Checked after the loop so that the whole units give the error its place: 5 bytes make two
    // units, and the error points just after them.
    if (bytes.size() % 2 != 0) {
        error = ErrorAfter(units, "the file is UTF-16 but its last character is cut: an odd number of bytes");
        return false;
    }
    const std::size_t lone = FindLoneSurrogate(units);
    if (lone != std::u16string::npos) {
        error = ErrorAfter(units.substr(0, lone), "a lone UTF-16 surrogate (not a character)");
        return false;
    }
    text = Utf8FromUtf16(units);
    return true;
}

// Windows-1252 or ISO-8859-1 bytes as UTF-16; npos, or the place of the first
// byte Windows-1252 has no character for.
std::size_t SingleByteUnits(std::string_view bytes, bool windows1252, std::u16string& units)
{
    // `units` is replaced, not added to; after a failure it holds the characters before the bad
    // byte.
    units.clear();
    units.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto value = static_cast<unsigned char>(bytes[i]);
        const char16_t c = windows1252 ? FromWindows1252(value) : value;
        // A NUL byte is a character and passes; only a 0 from another byte means that the code
        // page has none.
        if (c == 0 && value != 0)
            return i;
        units.push_back(c);
    }
    return std::string_view::npos;
}

} // namespace

// No mark is the start of another, so the order in which they are tried does not change the
// answer.
const ByteOrderMark kByteOrderMarks[3] = {
    {"\xEF\xBB\xBF", 3, CsvEncoding::utf8, "UTF-8"},
    {"\xFF\xFE", 2, CsvEncoding::utf16le, "UTF-16LE"},
    {"\xFE\xFF", 2, CsvEncoding::utf16be, "UTF-16BE"},
};

char16_t Windows1252Character(unsigned char byte)
{
    return FromWindows1252(byte);
}

std::string HexByte(unsigned char value)
{
    static const char kHex[] = "0123456789ABCDEF";
    return std::string("0x") + kHex[value >> 4] + kHex[value & 15];
}

bool CsvEncodingFromName(const std::string& name, CsvEncoding& encoding)
{
    std::string lowered = name;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const NamedEncoding& known : kNames) {
        if (lowered == known.name) {
            // Set only on a match; for an unknown name the caller's value stays.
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

bool TextEncodingFromName(const std::string& name, TextEncoding& encoding)
{
    CsvEncoding own = CsvEncoding::automatic;
    // Our own names win, so they are not passed to the platform even if it converts them too.
    if (CsvEncodingFromName(name, own)) {
        encoding = {own, std::string()};
        return true;
    }
    if (!PlatformConvertsCharset(name))
        return false;
    // The name is kept as given, its letter case included.
    encoding = {CsvEncoding::platform, name};
    return true;
}

bool DecodeCharset(std::string_view bytes, const std::string& name, std::string& utf8, std::size_t& badOffset,
                   std::string& message)
{
    // An empty name leaves the kind automatic, which ends in the strict UTF-8 check below; no byte
    // order is guessed here.
    TextEncoding encoding;
    if (!name.empty() && !TextEncodingFromName(name, encoding)) {
        badOffset = 0;
        message = "the character set \"" + name + "\" is not one this system converts";
        return false;
    }
    std::u16string units;
    switch (encoding.kind) {
    case CsvEncoding::windows1252:
    case CsvEncoding::latin1:
        badOffset = SingleByteUnits(bytes, encoding.kind == CsvEncoding::windows1252, units);
        if (badOffset != std::string_view::npos) {
            message = "the byte " + HexByte(static_cast<unsigned char>(bytes[badOffset])) +
                      " has no character in Windows-1252";
            return false;
        }
        utf8 = Utf8FromUtf16(units);
        return true;
    case CsvEncoding::utf16le:
    case CsvEncoding::utf16be: {
        CsvDecodeError error;
        if (DecodeUtf16(bytes, encoding.kind == CsvEncoding::utf16le, utf8, error))
            return true;
        badOffset = 0;
        message = error.message;
        return false;
    }
    case CsvEncoding::platform: {
        PlatformDecodeStop stop;
        if (DecodeWithPlatform(bytes, encoding.name, utf8, stop))
            return true;
        badOffset = stop.offset;
        // The offset is tested against the size first, so the byte is read only when there is one.
        message = stop.cut || stop.offset >= bytes.size()
                      ? "the text ends inside a character of " + name
                      : "the byte " + HexByte(static_cast<unsigned char>(bytes[stop.offset])) + " starts no character of " +
                            name;
        return false;
    }
    case CsvEncoding::automatic:
    case CsvEncoding::utf8:
        break;
    }
    Utf8Problem problem;
    // The conversion serves only as the check: the bytes are already UTF-8 and are copied
    // unchanged.
    if (!Utf16FromUtf8(bytes, units, problem)) {
        badOffset = problem.offset;
        message = "invalid UTF-8: " + problem.reason;
        return false;
    }
    utf8.assign(bytes.begin(), bytes.end());
    return true;
}

CsvEncoding Utf16ByNulBytes(std::string_view bytes)
{
    // The first 4096 bytes tell: NULs at half or more of the pairs, all on
    // one side (a few on the other: characters such as U+0100).
    const std::size_t pairs = std::min<std::size_t>(bytes.size(), 4096) / 2;
    std::size_t first = 0, second = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        // A pair of two NULs counts for neither side but still counts among the pairs.
        const bool a = bytes[2 * i] == 0, b = bytes[2 * i + 1] == 0;
        if (a && !b)
            ++first;
        else if (b && !a)
            ++second;
    }
    // Of 100 pairs at least 50 must have their NUL second and at most 6 first (6 * 8 <= 50).
    // Needing two keeps a single NUL from deciding.
    if (second >= 2 && second * 2 >= pairs && first * 8 <= second)
        return CsvEncoding::utf16le;
    if (first >= 2 && first * 2 >= pairs && second * 8 <= first)
        return CsvEncoding::utf16be;
    return CsvEncoding::automatic;
}

bool StartsWithByteOrderMark(std::string_view bytes)
{
    // With fewer bytes than the mark has, compare takes what is there and finds it unequal, so
    // short or empty input is fine.
    for (const ByteOrderMark& mark : kMarks)
        if (bytes.compare(0, mark.size, std::string_view(mark.bytes, mark.size)) == 0)
            return true;
    return false;
}

std::string DescribeCsvDecodeError(const CsvDecodeError& error)
{
    // Lines count from 1, so 0 means that the error has no place.
    if (error.line == 0)
        return error.message;
    return "line " + std::to_string(error.line) + ", character " + std::to_string(error.character) + ": " +
           error.message;
}

// It does not tell whether the bytes are UTF-8: the caller must know that they are not.
std::string NotUtf8Advice(std::istream& in, bool windows1252Reads, std::size_t pieceSize)
{
    // Each bad sequence a single high byte between ASCII bytes, as a legacy
    // code page writes accents; the file read in pieces, keeping the byte
    // before where the search goes on and a sequence that a piece may cut.
    std::string bytes;     // the bytes at hand
    std::size_t base = 0;  // the place in the file of bytes[0]
    std::size_t at = 0;    // where the search goes on, in `bytes`
    // `single` and `every1252` start true and, once false, stay false.
    bool single = true, every1252 = true, last = false, markChecked = false;
    // A piece of 0 bytes would never get further in the file, so it becomes 1.
    std::string piece(pieceSize == 0 ? 1 : pieceSize, '\0');
    std::u16string ignored;
    Utf8Problem problem;
    while (!last) {
        in.read(&piece[0], static_cast<std::streamsize>(piece.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        // The peek finds a file that ends exactly with a piece, so that its last bytes are judged
        // in this round.
        last = got < piece.size() || in.peek() == std::char_traits<char>::eof();
        for (std::size_t i = 0; i < got; ++i)
            every1252 = every1252 && (static_cast<unsigned char>(piece[i]) < 0x80 ||
                                      static_cast<unsigned char>(piece[i]) > 0x9F ||
                                      FromWindows1252(static_cast<unsigned char>(piece[i])) != 0);
        bytes.append(piece, 0, got);
        if (!markChecked && (bytes.size() >= 3 || last)) {
            markChecked = true;
            if (StartsWithByteOrderMark(bytes))
                return std::string();
        }
        // A problem this close to the end may be a sequence the piece cuts.
        const std::size_t settled = last ? bytes.size() : bytes.size() > 4 ? bytes.size() - 4 : 0;
        while (single && at < bytes.size()) {
            if (Utf16FromUtf8(std::string_view(bytes).substr(at), ignored, problem)) {
                at = bytes.size();
                break;
            }
            const std::size_t offset = at + problem.offset;
            // With more to come, a problem in the last 4 bytes waits: C3 at a piece's end may be
            // followed by A9 in the next, which makes it valid.
            if (offset >= settled && !last) {
                at = offset;
                break;
            }
            // The byte before is at hand unless this is the file's first byte, because the
            // trimming below keeps one byte before `at`.
            const bool asciiBefore = base + offset == 0 || static_cast<unsigned char>(bytes[offset - 1]) < 0x80;
            const bool asciiAfter = offset + 1 == bytes.size() || static_cast<unsigned char>(bytes[offset + 1]) < 0x80;
            // E9 between "f" and a space passes; C3 followed by C4 does not.
            single = asciiBefore && asciiAfter;
            at = offset + 1;
        }
        if (!single && markChecked)
            break;  // the answer is known: the rest need not be read
        // With `at` at 10, nine bytes go, `base` grows by 9 and `at` becomes 1: the same place in
        // the file.
        const std::size_t drop = at > 0 ? at - 1 : 0;
        bytes.erase(0, drop);
        base += drop;
        at -= drop;
    }
    if (single && windows1252Reads && every1252)
        return "the file is not UTF-8; it looks like Windows-1252 (Excel's \"CSV\" on Western Windows): try "
               "--encoding windows-1252";
    return "the file is not UTF-8: name its encoding with --encoding (" + CsvEncodingNames() +
           ", or another character set the system converts, such as shift_jis)";
}

std::string NotUtf8Advice(const std::string& bytes, bool windows1252Reads)
{
    std::istringstream in(bytes);
    return NotUtf8Advice(in, windows1252Reads);
}
