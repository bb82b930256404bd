// Moving text between UTF-8 (profile files, console) and the fixed UTF-16
// slots of the records.
#pragma once
#include <cstddef>
#include <string>

// UTF-8 to UTF-16; invalid bytes become U+FFFD.
std::wstring WideFromUtf8(const std::string& text);

// UTF-16 to UTF-8.
std::string Utf8FromWide(const std::wstring& text);

// The NUL-terminated text of a slot of `units` code units; a slot without a
// terminator gives all its units.
std::string Utf8FromSlot(const char16_t* slot, std::size_t units);

// Stores `text` in a zero-filled slot of `units` code units, cut to leave room
// for the terminator. Returns false when the text had to be cut.
bool StoreInSlot(char16_t* slot, std::size_t units, const std::wstring& text);

template <std::size_t N>
std::string Utf8FromSlot(const char16_t (&slot)[N]) { return Utf8FromSlot(slot, N); }

template <std::size_t N>
bool StoreInSlot(char16_t (&slot)[N], const std::wstring& text) { return StoreInSlot(slot, N, text); }
