// Reading a whole number typed into a box.
#pragma once
#include <cstdint>

// The decimal integer at the start of an ANSI text: white space skipped, an
// optional sign, then digits up to the first other character. No digits give
// 0; a value beyond the signed 32-bit range gives the nearest limit.
std::int32_t ParseLeadingInteger(const char* text);
