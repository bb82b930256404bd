// Shortening a text to its slot where a reader loses least, for the texts
// import composes itself (an address from its parts, a name from its names)
// and, when asked, for the others.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The longest start of `text` of at most `room` UTF-16 units, cut after the
// last whole part that fits (`breaks`: the places where each part after the
// first begins with its separator); when not even the first part fits, at
// the last space that leaves a start that fits; else after `room` units,
// one fewer when that would split a surrogate pair. Spaces and tabs at the
// end of the start are dropped. `text` itself when it fits.
std::u16string FittedText(const std::u16string& text, const std::vector<std::size_t>& breaks, std::size_t room);
