// The character rules of the filtered edit boxes, and the cleanup of a text.
#pragma once
#include <cstddef>

enum class FilterRule {
    Dial,   // digits, space, + - * # and capital P
    Email,  // ASCII letters and digits, @ _ - .
    Plain,  // anything but the comma and the double quote
};

bool IsAcceptedChar(FilterRule rule, char16_t unit);

// Removes every rejected code unit from `text` (of `length` units, cut
// shorter in place) and returns the index of the first one removed, or
// `length` when the text passes unchanged.
std::size_t RemoveRejectedChars(FilterRule rule, char16_t* text, std::size_t& length);
