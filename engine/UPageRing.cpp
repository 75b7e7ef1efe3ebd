#include "UPageRing.h"

#include "UVelkaro.h"

void MPageRing::Fill(const MVelkaro& engine) {
    engine.PickLinks(PageURLs, PageCount, nullptr);
    while (PageURLs.Count() < PageCount) PageURLs.Add(engine.Address);
}

int MPageRing::Leave(MVelkaro& engine, int p) {
    engine.RemoveLink(PageURLs[p - 1]);
    // The pages' addresses, the one being left included, are not offered again.
    PageURLs.Put(p - 1, engine.NextLink(&PageURLs).value_or(engine.Address));
    const int count = PageURLs.Count();
    // Half the ring, an exact half going to the even neighbour.
    int half = count / 2;
    if (count % 2 == 1 && half % 2 == 1) ++half;
    int target = p - half;
    if (target < 1) target += count;
    return target;
}
