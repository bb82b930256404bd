// The encodings an address book CSV may come in, and their decoding to the
// UTF-8 text the CSV reader takes. No platform call: the legacy tables are
// our own.
#pragma once
#include <cstddef>
#include <string>

enum class CsvEncoding {
    automatic,    // a UTF-16 byte order mark decides, else UTF-8
    utf8,
    utf16le,
    utf16be,
    windows1252,  // Excel's "CSV" on Western Windows
    latin1,       // ISO 8859-1
};

// The encoding a name stands for (letter case ignored): utf-8, utf-16le,
// utf-16be, windows-1252 (or cp1252), iso-8859-1 (or latin1). False for any
// other name.
bool CsvEncodingFromName(const std::string& name, CsvEncoding& encoding);

// The names CsvEncodingFromName knows, for messages: "utf-8, utf-16le, ...".
std::string CsvEncodingNames();

// Where decoding stopped: the line and the character of that line (from 1,
// counted in the text decoded so far), and why.
struct CsvDecodeError {
    std::size_t line = 0;
    std::size_t character = 0;
    std::string message;
};

// "line 2, character 5: message"
std::string DescribeCsvDecodeError(const CsvDecodeError& error);

// The file's bytes as UTF-8 text. A byte order mark (UTF-8, UTF-16LE or
// UTF-16BE) decides the encoding and is dropped; an encoding given that
// differs from it is an error. UTF-8 is passed on unchanged (the import checks
// it field by field). Errors: a UTF-16 file of an odd number of bytes or with
// a lone surrogate, a byte that has no character in Windows-1252 (0x81, 0x8D,
// 0x8F, 0x90, 0x9D).
bool DecodeCsvBytes(const std::string& bytes, CsvEncoding encoding, std::string& text, CsvDecodeError& error);

// What to tell the user about bytes that were meant to be UTF-8: empty when
// they are valid UTF-8; else that the file is not UTF-8 and, when every bad
// byte is a single high byte between ASCII bytes that Windows-1252 knows, that
// it looks like Windows-1252 and which option reads it.
std::string NotUtf8Advice(const std::string& bytes);
