// Which pending links the reader shows next, and the removal of a link once read.
//
// The links are ranked by their last path segment (the site's item number),
// compared as text with letter case ignored, greatest first. Only the N
// greatest are wanted, so instead of sorting every key the picking keeps the N
// best seen so far while it looks at each pending link once. Equal keys rank
// as a stable ascending sort would leave them: the later gathered first.
#include <algorithm>
#include <bitset>
#include <unordered_map>
#include <vector>

#include "UVelkaro.h"
#include "platform/AsciiCase.h"
#include "toolbox/ULog.h"

namespace {

struct FoldedHash {
    std::size_t operator()(std::string_view text) const { return HashFolded(text); }
};
struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const { return SameTextFolded(a, b); }
};

// The exclusion list withdraws, for each of its entries, one gathered copy
// equal to it ignoring letter case: the first N gathered copies of a text that
// the list holds N times, whatever the order of the list.
class Withdrawals {
public:
    explicit Withdrawals(const StringList* exclude) {
        if (exclude == nullptr) return;
        for (const std::string& text : *exclude) {
            ++remaining_[text];
            maybe_[Fingerprint(text)] = true;
        }
    }

    // Whether Entry, met next in gathered order, is a withdrawn copy.
    bool Withdraw(std::string_view entry) {
        if (remaining_.empty() || !maybe_[Fingerprint(entry)]) return false;
        const auto found = remaining_.find(entry);
        if (found == remaining_.end() || found->second == 0) return false;
        --found->second;
        return true;
    }

private:
    // Length and last two bytes, case folded: most pending links differ from
    // every exclusion entry there, and are let through without hashing them whole.
    static constexpr std::size_t kFingerprints = 4096;
    static std::size_t Fingerprint(std::string_view text) {
        std::size_t print = text.size();
        for (std::size_t back = 1; back <= 2 && back <= text.size(); ++back)
            print = print * 131 + static_cast<unsigned char>(FoldAscii(text[text.size() - back]));
        return print % kFingerprints;
    }

    std::unordered_map<std::string_view, int, FoldedHash, FoldedEqual> remaining_;
    std::bitset<kFingerprints> maybe_;
};

// Every member's pending links, members in list order, then the pending site
// links, less the withdrawn copies. Repeats stay, each a gathered entry.
std::vector<std::string_view> Gather(const MVelkaro& engine, const StringList* exclude) {
    Withdrawals withdrawals(exclude);
    std::vector<std::string_view> gathered;
    gathered.reserve(
        static_cast<std::size_t>(engine.Users->LinkCount() + engine.SiteLinks.Count()));
    auto gather = [&](const StringList& links) {
        for (const std::string& link : links)
            if (!withdrawals.Withdraw(link)) gathered.push_back(link);
    };
    for (int i = 1; i <= engine.Users->Count(); ++i) gather(engine.Users->GetUser(i)->Links);
    gather(engine.SiteLinks);
    return gathered;
}

// The text after the last "/"; the whole text when it has none.
std::string_view LastSegment(std::string_view link) {
    const std::size_t slash = link.rfind('/');
    return slash == std::string_view::npos ? link : link.substr(slash + 1);
}

struct Ranked {
    std::string_view key;
    std::size_t position;  // in the gathered list
};

// Whether A is picked before B.
bool PickedBefore(const Ranked& a, const Ranked& b) {
    const int order = CompareTextFolded(a.key, b.key);
    return order != 0 ? order > 0 : a.position > b.position;
}

// The N best ranked of the gathered links, best first; N at most their count.
std::vector<Ranked> Best(const std::vector<std::string_view>& gathered, std::size_t n) {
    // A heap whose top is the worst of the best kept so far.
    std::vector<Ranked> best;
    best.reserve(n);
    for (std::size_t position = 0; position < gathered.size(); ++position) {
        const Ranked ranked{LastSegment(gathered[position]), position};
        if (best.size() < n) {
            best.push_back(ranked);
            std::push_heap(best.begin(), best.end(), PickedBefore);
        } else if (PickedBefore(ranked, best.front())) {
            std::pop_heap(best.begin(), best.end(), PickedBefore);
            best.back() = ranked;
            std::push_heap(best.begin(), best.end(), PickedBefore);
        }
    }
    std::sort_heap(best.begin(), best.end(), PickedBefore);
    return best;
}

// Whether Link is longer than Key and ends with it exactly, letter case included.
bool EndsBeyond(std::string_view link, std::string_view key) {
    return link.size() > key.size() && (key.empty() || link.back() == key.back()) &&
           link.ends_with(key);
}

}  // namespace

void MVelkaro::PickLinks(StringList& list, int n, const StringList* exclude) const {
    list.Clear();
    if (n <= 0) return;
    const std::vector<std::string_view> gathered = Gather(*this, exclude);
    if (gathered.empty()) return;
    const std::vector<Ranked> best =
        Best(gathered, std::min(static_cast<std::size_t>(n), gathered.size()));

    // A key is given the first gathered link that ends with it, which need not
    // be the link it came from: key 23 takes a link ending in 123 gathered
    // earlier, and equal keys take the same link. One pass finds them all.
    std::vector<const std::string_view*> picks(best.size(), nullptr);
    std::size_t unmatched = best.size();
    for (const std::string_view& link : gathered) {
        for (std::size_t k = 0; k < best.size(); ++k) {
            if (picks[k] == nullptr && EndsBeyond(link, best[k].key)) {
                picks[k] = &link;
                --unmatched;
            }
        }
        if (unmatched == 0) break;
    }
    // A key that no link ends with (one that is a whole link) picks nothing.
    for (const std::string_view* pick : picks)
        if (pick != nullptr) list.Add(std::string(*pick));
}

std::optional<std::string> MVelkaro::NextLink(const StringList* exclude) const {
    StringList picked;
    PickLinks(picked, 1, exclude);
    if (picked.Empty()) return std::nullopt;
    return picked[0];
}

void MVelkaro::RemoveLink(const std::string& address) {
    const int site = SiteLinks.IndexOf(address);
    if (site < 0) {
        Users->RemoveLink(address);
        return;
    }
    // Only the site's copy goes; a member's copy of the same link stays pending.
    Log->AddFmt("Trusted sites: %s removed", {address}, 2);
    SiteLinks.Delete(site);
}
