/*
 * Keeps the texts in a vector with an optional FoldedIndex beside it. An append extends a live
 * index; every other edit only sets indexStale_, and IndexOf rebuilds the index before its next
 * look-up. Indexed and plain look-up both give the first match ignoring case.
 */
#include "StringList.h"

#include <algorithm>

#include "AsciiCase.h"
#include "AtomicFile.h"
#include "Errors.h"
#include "TextFile.h"

StringList::StringList(std::initializer_list<std::string> items) : items_(items) {}

// Limit is exclusive: for a list of 3, indices 0 to 2 pass, and -1 or 3 raise EListError.
void StringList::CheckIndex(int index, int limit) const {
    if (index < 0 || index >= limit)
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& StringList::operator[](int index) const {
    CheckIndex(index, Count());
    return items_[static_cast<std::size_t>(index)];
}

void StringList::Put(int index, std::string text) {
    CheckIndex(index, Count());
    items_[static_cast<std::size_t>(index)] = std::move(text);
    Invalidate();
}

int StringList::Add(std::string text) {
    items_.push_back(std::move(text));
    const int position = Count() - 1;
    // Only a live index is extended; a stale one is rebuilt whole at the next IndexOf, and that
    // rebuild takes in this item too.
    if (indexed_ && !indexStale_) index_.Append(position, TextAt());
    return position;
}

void StringList::Insert(int index, std::string text) {
    // Inserting at Count is allowed and acts as an append, which keeps a live index instead of
    // marking it stale.
    if (index == Count()) {
        Add(std::move(text));
        return;
    }
    CheckIndex(index, Count());
    items_.insert(items_.begin() + index, std::move(text));
    Invalidate();
}

void StringList::Delete(int index) {
    CheckIndex(index, Count());
    items_.erase(items_.begin() + index);
    Invalidate();
}

void StringList::Move(int from, int to) {
    if (from == to) return;
    CheckIndex(from, Count());
    CheckIndex(to, Count());
    // Erasing and then inserting at to leaves the item at final position to: a b c d with Move(0,
    // 2) gives b c d, then b c a d.
    std::string item = std::move(items_[static_cast<std::size_t>(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
    Invalidate();
}

void StringList::Exchange(int a, int b) {
    CheckIndex(a, Count());
    CheckIndex(b, Count());
    std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
    Invalidate();
}

void StringList::Clear() {
    items_.clear();
    Invalidate();
}

void StringList::Assign(const StringList& other) {
    if (this == &other) return;
    items_ = other.items_;
    Invalidate();
}

void StringList::AddStrings(const StringList& other) {
    // Adding from itself copies first, since Add grows the very vector the loop iterates and would
    // invalidate its iterators.
    if (this == &other) {
        const StringList copy = other;
        AddStrings(copy);
        return;
    }
    for (const std::string& item : other.items_) Add(item);
}

int StringList::IndexOf(std::string_view text) const {
    if (!indexed_) {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (SameTextFolded(items_[i], text)) return static_cast<int>(i);
        return -1;
    }
    // indexStale_ and index_ are mutable so this const look-up can rebuild lazily, once until the
    // next change that is not an append.
    if (indexStale_) {
        index_.Rebuild(Count(), TextAt());
        indexStale_ = false;
    }
    return index_.Find(text, TextAt());
}

void StringList::Sort() {
    std::sort(items_.begin(), items_.end(), [](const std::string& a, const std::string& b) {
        return CompareTextFolded(a, b) < 0;
    });
    Invalidate();
}

void StringList::SetIndexed(bool indexed) {
    indexed_ = indexed;
    index_.Clear();
    indexStale_ = true;
}

void StringList::LoadFromFile(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    const std::string_view content = WithoutByteOrderMark(bytes);
    std::vector<std::string> items;
    std::size_t start = 0;
    // The lines go into a local vector, so items_ changes only after the read succeeded. A final
    // line end adds no empty item, because the loop stops when start reaches the size: a\r\nb\rc\n
    // gives a, b, c.
    while (start < content.size()) {
        std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            items.emplace_back(content.substr(start));
            break;
        }
        items.emplace_back(content.substr(start, end - start));
        start =
            end + ((content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n')
                       ? 2
                       : 1);
    }
    items_ = std::move(items);
    Invalidate();
}

void StringList::SaveToFile(const std::string& path) const {
    AtomicFileWriter file(path);
    for (const std::string& item : items_) {
        file.Write(item);
        file.Write("\r\n");
    }
    file.Commit();
}
