// The characters import stores: the record files' readers (the sheet, check
// and export) take no control character, but the line ends of an address.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Makes `text` readable in place: a tab becomes a space; a line break (CR LF,
// CR or LF) is kept when `keepLineBreaks`, else it becomes one space; every
// other control character (below U+0020, and U+007F, NUL among them) is
// removed. `breaks`, places in the text, are moved with the units they stand
// before. Returns what was done, for a warning ("a line break, which became a
// space, and the control character U+0001, which was removed"), each kind
// named once in order of first appearance; empty when nothing was changed.
std::string MakeReadable(std::u16string& text, bool keepLineBreaks, std::vector<std::size_t>& breaks);
