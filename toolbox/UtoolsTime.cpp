// Utools: time spans.
#include <fmt/format.h>

#include <cmath>

#include "Utools.h"

std::string SecondsText(double span) {
    // Halves go to the even neighbour: nearbyint follows the default rounding mode.
    const double seconds = std::nearbyint(span);
    if (std::fabs(seconds) < 9.0e18) return std::to_string(static_cast<long long>(seconds)) + "s";
    return fmt::format("{:.0f}s", seconds);
}
