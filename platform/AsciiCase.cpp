#include "AsciiCase.h"

#include <cstdint>
#include <cstring>

namespace {

// Eight bytes at a time: lowers the bytes A to Z of a 64-bit word, leaving
// every other byte (those of 128 and above included) as it is.
std::uint64_t FoldWord(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t low7 = word & (0x7F * ones);
    const std::uint64_t aboveZ = low7 + (0x25 * ones);  // high bit set where byte > 'Z'
    const std::uint64_t fromA = low7 + (0x3F * ones);   // high bit set where byte >= 'A'
    const std::uint64_t upper = (fromA ^ aboveZ) & ~word & (0x80 * ones);
    return word | (upper >> 2);
}

std::uint64_t LoadWord(const char* bytes, std::size_t count) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, count);
    return word;
}

}  // namespace

std::string LowerCase(std::string_view text) {
    std::string result(text);
    LowerCaseInPlace(result);
    return result;
}

void LowerCaseInPlace(std::string& text) {
    for (char& c : text) c = FoldAscii(c);
}

int CompareTextFolded(std::string_view a, std::string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto cb = static_cast<unsigned char>(FoldAscii(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameTextFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    std::size_t i = 0;
    for (; i + 8 <= a.size(); i += 8)
        if (FoldWord(LoadWord(a.data() + i, 8)) != FoldWord(LoadWord(b.data() + i, 8)))
            return false;
    const std::size_t rest = a.size() - i;
    return FoldWord(LoadWord(a.data() + i, rest)) == FoldWord(LoadWord(b.data() + i, rest));
}

std::size_t HashFolded(std::string_view text) {
    // Multiply-and-fold over the folded words; the length separates texts that
    // differ only by trailing zero bytes.
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = text.size() * k;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        hash = (hash ^ FoldWord(LoadWord(text.data() + i, 8))) * k;
        hash ^= hash >> 29;
    }
    hash = (hash ^ FoldWord(LoadWord(text.data() + i, text.size() - i))) * k;
    // Final avalanche, so that the low bits that pick a bucket depend on every byte.
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    return hash;
}
