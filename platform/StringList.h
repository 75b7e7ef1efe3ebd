#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "FoldedIndex.h"

// The platform text list: an ordered list of byte texts, repeats allowed,
// positions from 0. Look-up and sort ignore letter case (A to Z only; other bytes
// compare as unsigned bytes). Files are read split at LF, CR LF and lone CR, a
// byte-order mark at their start skipped, and
// saved with CR LF after every line.
//
// Large lists can opt in to a hash index on the folded text (SetIndexed), which
// makes IndexOf constant-time while keeping its first-match answer. Appending
// keeps the index up to date; any other change marks it stale and the next
// IndexOf rebuilds it once.
class StringList {
public:
    StringList() = default;
    StringList(std::initializer_list<std::string> items);

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    const std::string& operator[](int index) const;
    void Put(int index, std::string text);

    int Add(std::string text);
    void Insert(int index, std::string text);
    void Delete(int index);
    void Move(int from, int to);
    void Exchange(int a, int b);
    void Clear();
    // Makes room for Count items, so that adding up to that many moves none.
    void Reserve(int count) { items_.reserve(static_cast<std::size_t>(count)); }
    void Assign(const StringList& other);
    void AddStrings(const StringList& other);

    // The position of the first item equal to Text ignoring letter case; -1 when none.
    int IndexOf(std::string_view text) const;
    // Ascending, letter case ignored; items equal but for case keep no fixed order.
    void Sort();

    // Raise EInOutError when the file cannot be read or written. Saving replaces
    // the file whole or not at all.
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;

    void SetIndexed(bool indexed);

    const std::vector<std::string>& Items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    friend bool operator==(const StringList& a, const StringList& b) {
        return a.items_ == b.items_;
    }

private:
    void CheckIndex(int index, int limit) const;
    void Invalidate() { indexStale_ = true; }
    auto TextAt() const {
        return [this](int position) -> std::string_view {
            return items_[static_cast<std::size_t>(position)];
        };
    }

    std::vector<std::string> items_;
    bool indexed_ = false;
    mutable bool indexStale_ = true;
    mutable FoldedIndex index_;
};
