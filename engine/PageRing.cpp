#include "PageRing.h"

#include "UVelkaro.h"

void PageRing::Fill(const MVelkaro& engine) {
    engine.PickLinks(PageURLs, PageCount, nullptr);
    while (PageURLs.Count() < PageCount) PageURLs.Add(engine.Address);
}

int PageRing::Leave(MVelkaro& engine, int p) {
    // Pages count from 1, the list of their addresses from 0.
    const int entry = p - 1;
    engine.RemoveLink(PageURLs[entry]);
    // The pages' addresses, the one being left included, are not offered again.
    PageURLs.Put(entry, engine.NextLink(&PageURLs).value_or(engine.Address));
    const int count = PageURLs.Count();
    // Half the ring, an exact half going to the even neighbour.
    int half = count / 2;
    if (count % 2 == 1 && half % 2 == 1) ++half;
    int target = p - half;  // a page too, from 1
    if (target < 1) target += count;
    return target;
}

void PageRing::Rebase(const MVelkaro& engine, const std::string& from) {
    // A link that cannot be moved stays as it was, as its pending copy did; the
    // engine has already counted it.
    engine.Rebase(PageURLs, from);
}
