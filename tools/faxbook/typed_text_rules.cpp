/*
 * Lists the characters of a text that the sheet's edit filters would refuse, worded for a warning.
 * Both public checks run NamesOfRefused with a different test built on the library's filter rules;
 * it walks the text by character, names each refused one through CharName and joins the names.
 * FoldedCase stands apart and prepares text for comparison without regard to case.
 */
#include "tools/faxbook/typed_text_rules.h"

#include <cstdio>
#include <vector>

#include "faxsheet/base/filter_rules.h"
#include "tools/common/utf_text.h"

namespace {

bool IsControl(char32_t c)
{
    return c < 0x20 || c == 0x7F;
}

// A name for one character in a warning.
std::string CharName(char32_t c)
{
    if (c == u',')
        return "a comma";
    if (c == u'"')
        return "a double quote";
    if (c == u'\n' || c == u'\r')
        return "a line break";
    if (IsControl(c)) {
        char name[48];
        std::snprintf(name, sizeof name, "the control character U+%04X", static_cast<unsigned>(c));
        return name;
    }
    std::u16string units;
    if (c > 0xFFFF) {
        // Splits the character into a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving D83D
        // and DE00.
        units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        units += static_cast<char16_t>(c);
    }
    return "\"" + Utf8FromUtf16(units) + "\"";
}

// Names of the characters of `text` that `refused` picks, each name once, in
// order, joined as "x, y and z". A character outside the BMP is refused when
// the filter refuses either of its two units.
template <typename Refused>
std::string NamesOfRefused(const std::u16string& text, Refused refused)
{
    std::vector<std::string> names;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t c = text[at];
        bool isRefused = refused(text[at]);
        // A valid pair is judged and named as one character, and the index skips its second half.
        // A lone surrogate stays a single unit.
        if (c >= 0xD800 && c <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF) {
            isRefused = isRefused || refused(text[at + 1]);
            c = 0x10000 + ((c - 0xD800) << 10) + (text[at + 1] - 0xDC00);
            ++at;
        }
        if (!isRefused)
            continue;
        const std::string name = CharName(c);
        bool known = false;
        for (const std::string& earlier : names)
            known = known || earlier == name;
        // Duplicates are found by name, not by character, so CR and LF together give a single "a
        // line break".
        if (!known)
            names.push_back(name);
    }
    std::string joined;
    // The last of several names follows " and ", the others a comma: "x", "x and y", "x, y and z".
    for (std::size_t i = 0; i < names.size(); ++i)
        joined += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return joined;
}

} // namespace

std::string FaxFilterDrops(const std::u16string& fax)
{
    return NamesOfRefused(fax, [](char16_t unit) { return !IsAcceptedChar(FilterRule::Dial, unit); });
}

std::string TypedTextRefuses(const std::u16string& text)
{
    // Control characters are refused here in addition to what the plain rule refuses.
    return NamesOfRefused(text,
                          [](char16_t unit) { return !IsAcceptedChar(FilterRule::Plain, unit) || IsControl(unit); });
}

std::u16string FoldedCase(const std::u16string& text)
{
    std::u16string folded = text;
    for (char16_t& unit : folded) {
        // Small letters lie 0x20 above their capitals in both ranges, so U+00C9 becomes U+00E9.
        // U+00D7 is the multiplication sign and has no small form.
        if ((unit >= u'A' && unit <= u'Z') || (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7))
            unit = static_cast<char16_t>(unit + 0x20);
    }
    return folded;
}
