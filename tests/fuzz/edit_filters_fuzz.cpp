// The filtered edit boxes' cleanup of a pasted text under each rule, and the
// reading of a number typed into a box.
//
// Input: one byte choosing the rule, then the text as UTF-16LE code units;
// the same bytes are read as an ANSI text for the number.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "faxsheet/base/decimal_number.h"
#include "faxsheet/base/filter_rules.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// The character classes written out from their descriptions, as a table of
// every code unit.
struct CharacterClasses {
    std::vector<bool> dial, email;
    CharacterClasses() : dial(0x10000, false), email(0x10000, false)
    {
        for (char16_t unit : std::u16string(u"0123456789 +-*#P"))
            dial[unit] = true;
        for (char16_t unit : std::u16string(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@_-."))
            email[unit] = true;
    }
};

bool Accepted(FilterRule rule, char16_t unit)
{
    static const CharacterClasses classes;
    switch (rule) {
    case FilterRule::Dial:
        return classes.dial[unit];
    case FilterRule::Email:
        return classes.email[unit];
    case FilterRule::Plain:
        return unit != u',' && unit != u'"';
    }
    return false;
}

void CheckFilter(FilterRule rule, const std::uint8_t* bytes, std::size_t size)
{
    const std::size_t units = size / 2;
    // Exactly the text's units: the cleanup must not look past them.
    std::unique_ptr<char16_t[]> text(new char16_t[units]);
    std::memcpy(text.get(), bytes, units * sizeof(char16_t));
    const std::u16string original(text.get(), units);

    std::u16string kept;
    std::size_t firstRejected = units;
    for (std::size_t i = 0; i < units; ++i) {
        FUZZ_CHECK(IsAcceptedChar(rule, original[i]) == Accepted(rule, original[i]));
        if (Accepted(rule, original[i]))
            kept.push_back(original[i]);
        else if (firstRejected == units)
            firstRejected = i;
    }

    std::size_t length = units;
    const std::size_t removedAt = RemoveRejectedChars(rule, text.get(), length);
    FUZZ_CHECK(removedAt == firstRejected);
    FUZZ_CHECK(length == kept.size());
    FUZZ_CHECK(std::u16string(text.get(), length) == kept);
}

// The reading of a C library: strtoll saturates at the 64-bit limits.
std::int32_t LibraryReading(const char* text)
{
    errno = 0;
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const FilterRule rules[] = {FilterRule::Dial, FilterRule::Email, FilterRule::Plain};
    CheckFilter(rules[data[0] % 3], data + 1, size - 1);

    // A box's text: terminated, in a buffer of exactly its size.
    std::unique_ptr<char[]> number(new char[size]);
    std::memcpy(number.get(), data + 1, size - 1);
    number[size - 1] = '\0';
    FUZZ_CHECK(ParseLeadingInteger(number.get()) == LibraryReading(number.get()));
    return 0;
}
