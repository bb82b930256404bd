/*
 * Checks ParseLeadingInteger against a table of texts: leading white space and one sign are
 * accepted, parsing stops at the first character that is not a digit, and values outside 32 bits
 * are held at the nearer limit. Text without a number gives 0.
 */
#include "faxsheet/base/decimal_number.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalNumber, LeadingIntegerSaturatesAtThe32BitLimits)
{
    struct Case {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {" 12abc", 12},
        {"-5", -5},
        {"+7", 7},
        {"\t\n 42", 42},
        {"007", 7},
        {"- 5", 0},  // the digits must follow the sign
        {"--5", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"99999999999999999999999999", INT32_MAX},
        {"-99999999999999999999999999", INT32_MIN},
        {"12 34", 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLeadingInteger(c.text), c.value) << '"' << c.text << '"';
    // A null pointer counts as text without a number.
    EXPECT_EQ(ParseLeadingInteger(nullptr), 0);
}

}  // namespace
