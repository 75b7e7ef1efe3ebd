/*
 * Keeps both texts back to back, first then second: in inline_ when their sizes add up to 8 or
 * less, and in heap_ otherwise. The sizes alone tell which union member is live, so every change
 * of storage and sizes must keep the two in step.
 */
#include "TextPair.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

void CopyBytes(char* target, std::string_view text) {
    if (!text.empty()) std::memcpy(target, text.data(), text.size());
}

std::uint32_t CheckedSize(std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("text too long");
    return static_cast<std::uint32_t>(text.size());
}

}  // namespace

// Taking the sizes to 0 leaves the source inline and empty, so its destructor frees nothing.
TextPair::TextPair(TextPair&& other) noexcept
    : firstSize_(std::exchange(other.firstSize_, 0)),
      secondSize_(std::exchange(other.secondSize_, 0)) {
    std::memcpy(inline_, other.inline_, kInline);  // the inline bytes, or the heap block
}

TextPair& TextPair::operator=(TextPair&& other) noexcept {
    if (this != &other) {
        Release();
        std::memcpy(inline_, other.inline_, kInline);
        firstSize_ = std::exchange(other.firstSize_, 0);
        secondSize_ = std::exchange(other.secondSize_, 0);
    }
    return *this;
}

void TextPair::Release() {
    if (!IsInline()) delete[] heap_;
    firstSize_ = 0;
    secondSize_ = 0;
}

void TextPair::Assign(std::string_view first, std::string_view second) {
    const std::uint32_t firstSize = CheckedSize(first);
    const std::uint32_t secondSize = CheckedSize(second);
    // The sum is taken in size_t, so two sizes near the 32-bit limit cannot wrap into a small
    // total.
    const std::size_t total = std::size_t{firstSize} + secondSize;
    // The new texts are put together before the old ones go, as they may be views of them.
    if (total <= kInline) {
        char local[kInline] = {};
        CopyBytes(local, first);
        CopyBytes(local + firstSize, second);
        Release();
        std::memcpy(inline_, local, kInline);
    } else {
        char* block = new char[total];
        CopyBytes(block, first);
        CopyBytes(block + firstSize, second);
        Release();
        heap_ = block;
    }
    // Set only after Release, which reads the old sizes to pick the storage to free and then
    // zeroes them.
    firstSize_ = firstSize;
    secondSize_ = secondSize;
}
