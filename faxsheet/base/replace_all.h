// In-place replacement of every occurrence of one text by another.
#pragma once
#include <cstddef>

// Longest text, in code units without the terminator, that ReplaceAll works on.
constexpr std::size_t kReplaceAllMaxLength = 999;

// Replaces every occurrence of `searched` in `text` by `replacement`, searching
// again from the start after each replacement so that an occurrence formed where
// a removal joins the text around it is replaced as well.
//
// `text` is a NUL-terminated UTF-16 text in a buffer of `capacity` code units.
// Only its first 999 code units take part; the result is cut to fit the buffer
// and never exceeds 999 code units. An empty `searched`, or a `replacement` that
// itself contains `searched` (which would never end), leaves the text unchanged.
void ReplaceAll(char16_t* text, std::size_t capacity, const char16_t* searched,
                const char16_t* replacement);

// Length of a NUL-terminated UTF-16 text, looking at most at `limit` code units.
std::size_t TextLength(const char16_t* text, std::size_t limit);

// Position of the first occurrence of `pattern` in `text` (both of the given
// lengths), or `textLength` when there is none. An empty pattern is never found.
std::size_t FindText(const char16_t* text, std::size_t textLength,
                     const char16_t* pattern, std::size_t patternLength);
