// The encodings an address book file may come in, and their decoding to the
// UTF-8 text the CSV and vCard readers take. UTF-8, UTF-16, Windows-1252 and
// ISO-8859-1 are our own code (the same on every platform); any other
// character set is converted by the platform (text_decoding.h).
#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

enum class CsvEncoding {
    automatic,    // a byte order mark or UTF-16's NUL bytes decide, else UTF-8
    utf8,
    utf16le,
    utf16be,
    windows1252,  // Excel's "CSV" on Western Windows
    latin1,       // ISO 8859-1
    platform,     // a character set the platform converts, by its name
};

// An encoding as --encoding names it: `name` is the character set's name
// for `platform`.
struct TextEncoding {
    CsvEncoding kind = CsvEncoding::automatic;
    std::string name;
};

// The encoding a name stands for (letter case ignored): utf-8, utf-16le,
// utf-16be, windows-1252 (or cp1252), iso-8859-1 (or latin1). False for any
// other name.
bool CsvEncodingFromName(const std::string& name, CsvEncoding& encoding);

// The names CsvEncodingFromName knows, for messages: "utf-8, utf-16le, ...".
std::string CsvEncodingNames();

// The encoding a name stands for: one CsvEncodingFromName knows, else any
// character set the platform converts ("shift_jis", "iso-8859-2", ...).
// False for a name neither knows.
bool TextEncodingFromName(const std::string& name, TextEncoding& encoding);

// Bytes in the character set `name` (any name TextEncodingFromName takes;
// empty for UTF-8) as UTF-8. False, with `message` and `badOffset` (where the
// first bad byte sequence starts), for bytes that are no text in it or a
// name that is no character set: UTF-8 is checked strictly ("invalid UTF-8:
// ..."), Windows-1252's five unassigned bytes are refused.
bool DecodeCharset(std::string_view bytes, const std::string& name, std::string& utf8, std::size_t& badOffset,
                   std::string& message);

// Where decoding stopped: the line and the character of that line (from 1,
// counted in the text decoded so far), and why.
struct CsvDecodeError {
    std::size_t line = 0;
    std::size_t character = 0;
    std::string message;
};

// "line 2, character 5: message"
std::string DescribeCsvDecodeError(const CsvDecodeError& error);

// The character of a Windows-1252 byte; 0 when the code page has none.
char16_t Windows1252Character(unsigned char byte);

// "0xE9"
std::string HexByte(unsigned char value);

// The byte order marks: their bytes, the encoding each names and its name
// for messages.
struct ByteOrderMark {
    const char* bytes;
    std::size_t size;
    CsvEncoding encoding;
    const char* name;
};
extern const ByteOrderMark kByteOrderMarks[3];

// The UTF-16 byte order that the NUL bytes of `bytes` show (see
// DecodeCsvBytes in decoded_text.h): utf16le, utf16be, or automatic when they show none.
CsvEncoding Utf16ByNulBytes(std::string_view bytes);

// True when the bytes start with a UTF-8, UTF-16LE or UTF-16BE byte order mark.
bool StartsWithByteOrderMark(std::string_view bytes);

// What to tell the user when the import of `bytes` (the file as read: no
// byte order mark, nothing named) failed on text that is not UTF-8: empty for
// a file that starts with a byte order mark (which names its encoding, so no
// option helps). Else that the file is not UTF-8 and, when every bad byte is a
// single high byte between ASCII bytes, all the bytes are Windows-1252 and
// `windows1252Reads` (the import with that option got past every encoding
// error), that it looks like Windows-1252 and which option reads it; else
// which option names an encoding.
std::string NotUtf8Advice(const std::string& bytes, bool windows1252Reads);
// The same for the file's bytes as `in` gives them, read `pieceSize` bytes at
// a time, so that none but a piece is held.
std::string NotUtf8Advice(std::istream& in, bool windows1252Reads, std::size_t pieceSize = 1 << 16);
