/*
 * Shortens a text by three cuts tried in turn: at the last break that fits, at the last space that
 * fits, then at the room itself.
 */
#include "tools/faxbook/fitted_text.h"

namespace {

std::u16string WithoutTrailingSpaces(std::u16string text)
{
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t'))
        text.pop_back();
    return text;
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

std::u16string FittedText(const std::u16string& text, const std::vector<std::size_t>& breaks, std::size_t room)
{
    if (text.size() <= room)
        return text;
    std::size_t cut = 0;
    for (const std::size_t at : breaks)
        if (at > cut && at <= room)
            cut = at;
    if (cut > 0) {
        const std::u16string start = WithoutTrailingSpaces(text.substr(0, cut));
        if (!start.empty())
            return start;
    }
    // The text is longer than `room`, so text[room] exists; a space there lets the word that ends
    // exactly at the room stay whole.
    for (std::size_t at = room; at > 0; --at) {
        if (text[at] != u' ')
            continue;
        const std::u16string start = WithoutTrailingSpaces(text.substr(0, at));
        if (!start.empty())
            return start;
        // Only blanks lie before this space, so an earlier one would do no better.
        break;
    }
    cut = room;
    if (cut > 0 && IsHighSurrogate(text[cut - 1]))
        --cut;
    return WithoutTrailingSpaces(text.substr(0, cut));
}
