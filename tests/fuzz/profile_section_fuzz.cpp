// A section's entries as the profile functions list them, through the lookup
// of a key and the copy of its value.
//
// Input: the first byte is the buffer size for the copy, the next up to 16
// bytes (to a 0) the key; the rest, as pairs of bytes, the entries' code units.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "faxsheet/cover/profile_section.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

char16_t Fold(char16_t unit)
{
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit;
}

bool Blank(char16_t unit)
{
    return unit == u' ' || unit == u'\t';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t units = data[0] % 40;
    std::size_t at = 1;
    std::u16string key;
    while (at < size && data[at] != 0 && key.size() < 16)
        key += static_cast<char16_t>(data[at++]);
    ++at;
    // Exactly as many units as the input gives, so that a read past them is seen.
    const std::size_t count = at < size ? (size - at) / 2 : 0;
    std::unique_ptr<char16_t[]> entries(new char16_t[count == 0 ? 1 : count]);
    for (std::size_t i = 0; i < count; ++i)
        entries[i] = static_cast<char16_t>(data[at + 2 * i] | data[at + 2 * i + 1] << 8);

    ProfileValue value = {};
    const bool found = FindProfileValue(entries.get(), count, key.c_str(), value);

    // The model: the first entry before an empty one whose text up to its
    // first "=", blanks left out, is the key without regard to ASCII case.
    bool expected = false;
    std::size_t begin = 0;
    while (begin < count && entries[begin] != 0 && !expected) {
        std::size_t end = begin;
        while (end < count && entries[end] != 0)
            ++end;
        std::size_t equals = begin;
        while (equals < end && entries[equals] != u'=')
            ++equals;
        if (equals < end) {
            std::size_t keyBegin = begin, keyEnd = equals;
            while (keyBegin < keyEnd && Blank(entries[keyBegin]))
                ++keyBegin;
            while (keyEnd > keyBegin && Blank(entries[keyEnd - 1]))
                --keyEnd;
            bool same = keyEnd - keyBegin == key.size();
            for (std::size_t i = 0; same && i < key.size(); ++i)
                same = Fold(entries[keyBegin + i]) == Fold(key[i]);
            if (same) {
                expected = true;
                std::size_t valueBegin = equals + 1, valueEnd = end;
                while (valueBegin < valueEnd && Blank(entries[valueBegin]))
                    ++valueBegin;
                while (valueEnd > valueBegin && Blank(entries[valueEnd - 1]))
                    --valueEnd;
                FUZZ_CHECK(found && value.text == entries.get() + valueBegin && value.units == valueEnd - valueBegin);
            }
        }
        begin = end + 1;
    }
    FUZZ_CHECK(found == expected);
    if (!found || units == 0)
        return 0;

    // The copy stays within its buffer and is terminated inside it.
    std::vector<char16_t> text(units + 1, u'#');
    CopyProfileValue(value, text.data(), units);
    FUZZ_CHECK(text[units] == u'#');
    std::size_t length = 0;
    while (length < units && text[length] != 0)
        ++length;
    FUZZ_CHECK(length < units);
    FUZZ_CHECK(length <= value.units);
    return 0;
}
