// What the sheet's edit filters would do with a text that import stores:
// the fax box keeps only what the dial rule accepts, the name and company
// boxes refuse the comma, the double quote and control characters when typed.
// Used for import's warnings; the rules themselves are the library's.
#pragma once
#include <string>

// The characters of `fax` that the fax box's filter drops, each named once in
// order of first appearance ("\"e\", \"x\" and \".\""); empty when none.
std::string FaxFilterDrops(const std::u16string& fax);

// The characters of `text` that the name and company boxes refuse when typed
// (a comma, a double quote, a line break, a control character), each named
// once ("a comma and a line break"); empty when none.
std::string TypedTextRefuses(const std::u16string& text);

// `text` with the letters A-Z and the Latin-1 capitals U+00C0-U+00DE (but
// U+00D7) made small: two group names with the same folded text differ only
// in letter case.
std::u16string FoldedCase(const std::u16string& text);
