/*
 * Both directions share one rounded multiply and divide with numerator and denominator swapped;
 * the product is formed in 64 bits and the result clamped.
 */
#include "faxsheet/base/dpi_scale.h"

#include <algorithm>
#include <climits>

namespace {

std::int32_t MultiplyDivide(std::int32_t value, std::int32_t numerator, std::int32_t denominator)
{
    const std::int64_t product = std::int64_t{value} * numerator;
    const std::int64_t half = denominator / 2;
    // Division truncates toward zero, so half is added to the magnitude: 3 at 144 dpi gives (432 +
    // 48) / 96 = 5, and -3 gives -5.
    const std::int64_t result = product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(result, INT32_MIN, INT32_MAX));
}

}  // namespace

std::int32_t ScaleForDpi(std::int32_t value, std::int32_t dpi)
{
    return dpi <= 0 || dpi == kBaseDpi ? value : MultiplyDivide(value, dpi, kBaseDpi);
}

std::int32_t UnscaleForDpi(std::int32_t value, std::int32_t dpi)
{
    return dpi <= 0 || dpi == kBaseDpi ? value : MultiplyDivide(value, kBaseDpi, dpi);
}
