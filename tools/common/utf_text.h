// UTF-8 <-> UTF-16 (char16_t) without any platform call: the tools' one
// conversion, for faxbook's strict reading of CSV files, faxhost's lenient
// reading of profile files and the UTF-8 every tool prints.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Where UTF-8 text stopped making sense: the byte offset of the first byte of
// the broken sequence.
struct Utf8Problem {
    std::size_t offset = 0;
    std::string reason;
};

// Strict UTF-8 to UTF-16: overlong forms, surrogates, code points above
// U+10FFFF and cut sequences are refused. Returns false and fills `problem`
// on the first bad sequence; `out` is then unspecified.
bool Utf16FromUtf8(std::string_view text, std::u16string& out, Utf8Problem& problem);

// Lenient UTF-8 to UTF-16: every sequence that is not a character becomes one
// U+FFFD; it covers the longest start of a valid sequence there, or one byte
// when not even the first byte can start one.
std::u16string Utf16FromUtf8Lenient(std::string_view text);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD, so the result is
// always valid UTF-8.
std::string Utf8FromUtf16(std::u16string_view text);

// The place of the first UTF-16 surrogate without its partner (a high one not
// followed by a low one, or a low one not after a high one); npos when every
// surrogate is paired.
std::size_t FindLoneSurrogate(std::u16string_view text);

// The text of a record's slot (up to its terminator, or all its units) in
// UTF-8.
std::string Utf8FromSlot(const char16_t* slot, std::size_t units);
template <std::size_t Units>
std::string Utf8FromSlot(const char16_t (&slot)[Units])
{
    return Utf8FromSlot(slot, Units);
}
