// UTF-8 <-> UTF-16 (char16_t) for the address book's text slots, without any
// platform call.
#pragma once
#include <cstddef>
#include <string>

// Where UTF-8 text stopped making sense: the byte offset of the first byte of
// the broken sequence.
struct Utf8Problem {
    std::size_t offset = 0;
    std::string reason;
};

// Strict UTF-8 to UTF-16: overlong forms, surrogates, code points above
// U+10FFFF and cut sequences are refused. Returns false and fills `problem`
// on the first bad sequence; `out` is then unspecified.
bool Utf16FromUtf8(const std::string& text, std::u16string& out, Utf8Problem& problem);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD, so the result is
// always valid UTF-8.
std::string Utf8FromUtf16(const std::u16string& text);

// The text of a slot of `units` code units: up to its terminator, or all its
// units when it has none.
std::u16string SlotText(const char16_t* slot, std::size_t units);

// True when the slot holds a terminator.
bool SlotTerminated(const char16_t* slot, std::size_t units);

// Stores `text` and a terminator in a slot of `units` code units, zero-filling
// the rest. Returns false, leaving the slot unchanged, when the text needs
// more than `units` - 1 units: a text is never cut.
bool StoreSlot(char16_t* slot, std::size_t units, const std::u16string& text);

template <std::size_t N>
std::u16string SlotText(const char16_t (&slot)[N]) { return SlotText(slot, N); }
template <std::size_t N>
bool SlotTerminated(const char16_t (&slot)[N]) { return SlotTerminated(slot, N); }
template <std::size_t N>
bool StoreSlot(char16_t (&slot)[N], const std::u16string& text) { return StoreSlot(slot, N, text); }
