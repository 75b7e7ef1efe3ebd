/*
 * Byte search and substring over views with 1-based positions; Copy clamps start and count to the
 * text.
 */
#include "TextPositions.h"

int Pos(std::string_view sub, std::string_view text) {
    if (sub.empty()) return 0;
    const std::size_t at = text.find(sub);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string Copy(std::string_view text, int start, int count) {
    if (start < 1) start = 1;
    const auto size = static_cast<long long>(text.size());
    if (count < 1 || start > size) return {};
    // The bytes from start to the end: hello with start 4 and count 10 gives available 2, so lo.
    const long long available = size - start + 1;
    return std::string(
        text.substr(static_cast<std::size_t>(start - 1),
                    static_cast<std::size_t>(count < available ? count : available)));
}
