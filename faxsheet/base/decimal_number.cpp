/*
 * Walks the text once and gathers the digits' magnitude in 64 bits, so that the sign and the
 * 32-bit limits can be applied at the end.
 */
#include "faxsheet/base/decimal_number.h"

namespace {

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::int32_t ParseLeadingInteger(const char* text)
{
    if (text == nullptr)
        return 0;
    while (IsWhiteSpace(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    // Accumulate the magnitude up to one past the limit, then stop growing.
    constexpr std::int64_t kBeyond = std::int64_t{INT32_MAX} + 2;
    std::int64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Further digits are stepped over without growing the magnitude. 2147483648 is still below
        // the bound and stays exact, so "-2147483648" comes out unclamped.
        if (magnitude < kBeyond)
            magnitude = magnitude * 10 + (*text - '0');
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}
