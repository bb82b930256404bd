/*
 * Looks up a key in a section's list of entries and copies its value out as text. FindProfileValue
 * allocates nothing: the value it gives points into the caller's entries, which must stay in place
 * until CopyProfileValue has used it.
 */
#include "faxsheet/cover/profile_section.h"

namespace {

bool IsBlank(char16_t unit)
{
    return unit == u' ' || unit == u'\t';
}

char16_t FoldCase(char16_t unit)
{
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

// Whether [begin, end) is `key`, without regard to ASCII case.
bool IsKey(const char16_t* begin, const char16_t* end, const char16_t* key)
{
    for (; begin < end; ++begin, ++key) {
        if (*key == 0 || FoldCase(*begin) != FoldCase(*key))
            return false;
    }
    // The key must end where the range ends, so a mere prefix does not match.
    return *key == 0;
}

} // namespace

bool FindProfileValue(const char16_t* entries, std::size_t units, const char16_t* key, ProfileValue& value)
{
    const char16_t* const last = entries + units;
    const char16_t* entry = entries;
    while (entry < last && *entry != 0) {
        const char16_t* end = entry;
        const char16_t* equals = nullptr;
        for (; end < last && *end != 0; ++end) {
            // Only the first "=" divides the entry: "a=b=c" has the key "a" and the value "b=c".
            if (*end == u'=' && equals == nullptr)
                equals = end;
        }
        if (equals != nullptr) {
            const char16_t* keyBegin = entry;
            const char16_t* keyEnd = equals;
            while (keyBegin < keyEnd && IsBlank(*keyBegin))
                ++keyBegin;
            while (keyEnd > keyBegin && IsBlank(keyEnd[-1]))
                --keyEnd;
            if (IsKey(keyBegin, keyEnd, key)) {
                const char16_t* valueBegin = equals + 1;
                const char16_t* valueEnd = end;
                while (valueBegin < valueEnd && IsBlank(*valueBegin))
                    ++valueBegin;
                while (valueEnd > valueBegin && IsBlank(valueEnd[-1]))
                    --valueEnd;
                // A value of blanks only is found with zero units. The text has no terminator of
                // its own after trimming, so the length must go with it.
                value = {valueBegin, static_cast<std::size_t>(valueEnd - valueBegin)};
                return true;
            }
        }
        entry = end + 1;
    }
    return false;
}

void CopyProfileValue(const ProfileValue& value, char16_t* text, std::size_t units)
{
    if (units == 0)
        return;
    const char16_t* from = value.text;
    std::size_t length = value.units;
    // Two units at least, so that a lone quote is not taken for a pair.
    const bool quoted = length >= 2 && (from[0] == u'"' || from[0] == u'\'') && from[length - 1] == from[0];
    if (quoted) {
        // Only the opening quote goes here; the length still counts the closing one. A quoted abc
        // in a buffer of 8 copies four units and then drops the last; in a buffer of 3 it is cut
        // to "ab", with no closing quote to drop.
        ++from;
        --length;
    }
    std::size_t copied = length < units - 1 ? length : units - 1;
    for (std::size_t i = 0; i < copied; ++i)
        text[i] = from[i];
    if (quoted && units >= length && copied > 0)
        --copied;
    text[copied] = 0;
}
