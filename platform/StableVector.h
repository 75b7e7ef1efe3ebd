#pragma once

#include <bit>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// A sequence that only grows at its end and whose elements never move, so
// pointers to them stay valid. It grows in chunks that double in size, so it
// costs about what a vector costs and keeps its elements close together, unlike
// a deque of large elements.
template <class T>
class StableVector {
public:
    StableVector() = default;
    ~StableVector() { clear(); }
    StableVector(const StableVector&) = delete;
    StableVector& operator=(const StableVector&) = delete;

    template <class... Args>
    T& emplace_back(Args&&... args) {
        const auto [chunk, offset] = Locate(size_);
        // Left uninitialised: the pages of a large chunk stay untouched until used.
        if (chunk == chunks_.size())
            chunks_.push_back(std::make_unique_for_overwrite<Slot[]>(kFirstChunk << chunk));
        T* element = ::new (&chunks_[chunk][offset]) T(std::forward<Args>(args)...);
        ++size_;
        return *element;
    }

    T& operator[](std::size_t index) {
        const auto [chunk, offset] = Locate(index);
        return *std::launder(reinterpret_cast<T*>(&chunks_[chunk][offset]));
    }
    const T& operator[](std::size_t index) const { return const_cast<StableVector&>(*this)[index]; }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    void clear() {
        while (size_ > 0) (*this)[--size_].~T();
        chunks_.clear();
    }

private:
    static constexpr std::size_t kFirstChunk = 8;
    struct alignas(T) Slot {
        std::byte bytes[sizeof(T)];
    };

    // Chunk k holds kFirstChunk << k elements, starting at kFirstChunk * (2^k - 1).
    static std::pair<std::size_t, std::size_t> Locate(std::size_t index) {
        const std::size_t chunk = std::bit_width(index / kFirstChunk + 1) - 1;
        return {chunk, index - kFirstChunk * ((std::size_t{1} << chunk) - 1)};
    }

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::size_t size_ = 0;
};
