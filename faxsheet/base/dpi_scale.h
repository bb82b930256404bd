// Sizes given for a display of 96 dots per inch, scaled to another display.
#pragma once
#include <cstdint>

// The display resolution every fixed size of the sheet is given for.
constexpr std::int32_t kBaseDpi = 96;

// value * dpi / 96, rounded half away from zero as the system's MulDiv does.
// A dpi that is not positive counts as 96.
std::int32_t ScaleForDpi(std::int32_t value, std::int32_t dpi);

// The other way: value * 96 / dpi, rounded the same way.
std::int32_t UnscaleForDpi(std::int32_t value, std::int32_t dpi);
