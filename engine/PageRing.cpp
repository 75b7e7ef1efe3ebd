#include "PageRing.h"

#include "UVelkaro.h"

namespace {

// How far back along the ring a departure loads: half the ring, to the
// nearest whole page, an exact half (an odd count) going to the even
// neighbour. Ten pages give 5; nine give 4, seven give 4.
int HalfTheRing(int count) {
    const int down = count / 2;
    const bool exactHalf = count % 2 == 1;
    return exactHalf && down % 2 == 1 ? down + 1 : down;
}

}  // namespace

void PageRing::Fill(const MVelkaro& engine) {
    engine.PickLinks(PageURLs, PageCount, nullptr);
    while (PageURLs.Count() < PageCount) PageURLs.Add(engine.Address);
    shown_.Assign(PageURLs);
    waiting_.assign(static_cast<std::size_t>(PageURLs.Count()), false);
}

int PageRing::Leave(MVelkaro& engine, int p) {
    // Pages count from 1, the lists of their addresses from 0.
    const int entry = p - 1;
    const auto index = static_cast<std::size_t>(entry);
    // Left again before the ring has loaded its new link, the page showed a
    // link already read: taking the new one would lose it unseen.
    if (!waiting_.at(index)) {
        engine.RemoveLink(PageURLs[entry]);
        // The pages' addresses, the one being left included, are not offered again.
        PageURLs.Put(entry, engine.NextLink(&PageURLs).value_or(engine.Address));
        waiting_[index] = true;
    }
    const int count = PageURLs.Count();
    int target = p - HalfTheRing(count);  // a page too, from 1
    if (target < 1) target += count;
    shown_.Put(target - 1, PageURLs[target - 1]);
    waiting_.at(static_cast<std::size_t>(target - 1)) = false;
    return target;
}

const std::string& PageRing::Shown(int p) const {
    return shown_[p - 1];  // pages count from 1
}

void PageRing::Rebase(const MVelkaro& engine, const std::string& from) {
    // A link that cannot be moved stays as it was, as its pending copy did; the
    // engine has already counted it.
    engine.Rebase(PageURLs, from);
    engine.Rebase(shown_, from);
}
