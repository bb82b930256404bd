/*
 * Replaces or drops control characters in a UTF-16 text and words a warning about it. One pass
 * builds the new text beside a table of where each old unit went. The table then moves the
 * caller's break places, so that they still fit the changed text.
 */
#include "tools/faxbook/readable_text.h"

#include <algorithm>
#include <cstdio>

namespace {

enum class Done { kept, space, removed };

struct Change {
    std::string what;  // "a tab", "a NUL character", ...
    Done done;
};

std::string ControlName(char16_t unit)
{
    if (unit == u'\0')
        return "a NUL character";
    if (unit == u'\t')
        return "a tab";
    // CR and LF share a name, so a text holding both still gets one entry in the warning.
    if (unit == u'\r' || unit == u'\n')
        return "a line break";
    char name[48];
    std::snprintf(name, sizeof name, "the control character U+%04X", static_cast<unsigned>(unit));
    return name;
}

std::string Described(const std::vector<Change>& changes)
{
    std::string text;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (i > 0)
            text += i + 1 == changes.size() ? ", and " : ", ";
        text += changes[i].what + (changes[i].done == Done::space ? ", which became a space" : ", which was removed");
    }
    return text;
}

} // namespace

std::string MakeReadable(std::u16string& text, bool keepLineBreaks, std::vector<std::size_t>& breaks)
{
    std::u16string out;
    out.reserve(text.size());
    // One entry more than the text has units, as a break may stand at its end. For "a", tab,
    // U+0001, "b" the entries are 0, 1, 2, 2, 3: a break before "b" moves from 3 to 2.
    std::vector<std::size_t> movedTo(text.size() + 1);
    std::vector<Change> changes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        movedTo[i] = out.size();
        const char16_t unit = text[i];
        if (unit >= 0x20 && unit != 0x7F) {
            out += unit;
            continue;
        }
        const bool lineBreak = unit == u'\r' || unit == u'\n';
        if (lineBreak && keepLineBreaks) {
            out += unit;
            continue;
        }
        Done done = Done::removed;
        if (lineBreak || unit == u'\t') {
            out += u' ';
            done = Done::space;
            // CR LF is one line break: one space.
            if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                movedTo[++i] = out.size() - 1;
        }
        const std::string what = ControlName(unit);
        if (std::none_of(changes.begin(), changes.end(), [&](const Change& c) { return c.what == what; }))
            changes.push_back({what, done});
    }
    movedTo[text.size()] = out.size();
    if (changes.empty())
        return std::string();
    // Places past the end are drawn in to it, which keeps the lookup inside the table.
    for (std::size_t& at : breaks)
        at = movedTo[std::min(at, text.size())];
    text = out;
    return Described(changes);
}
