#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Two byte texts kept together in 16 bytes: up to 8 bytes of text inline, more
// in one heap block of exactly their size. A settings file can hold millions of
// short names and values, for which two std::string would cost 64 bytes apiece
// before the first byte of text.
class TextPair {
public:
    TextPair() = default;
    TextPair(std::string_view first, std::string_view second) { Assign(first, second); }
    ~TextPair() { Release(); }
    TextPair(TextPair&& other) noexcept;
    TextPair& operator=(TextPair&& other) noexcept;
    TextPair(const TextPair&) = delete;
    TextPair& operator=(const TextPair&) = delete;

    std::string_view First() const { return {Data(), firstSize_}; }
    std::string_view Second() const { return {Data() + firstSize_, secondSize_}; }

    // Either text may be a view of this pair's own texts. Raises
    // std::length_error for a text of 4 GB or more.
    void Assign(std::string_view first, std::string_view second);

private:
    static constexpr std::size_t kInline = 8;

    bool IsInline() const { return std::size_t{firstSize_} + secondSize_ <= kInline; }
    const char* Data() const { return IsInline() ? inline_ : heap_; }
    void Release();

    union {
        char inline_[kInline] = {};
        char* heap_;
    };
    std::uint32_t firstSize_ = 0;
    std::uint32_t secondSize_ = 0;
};
