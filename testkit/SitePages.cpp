/*
 * Builds HTML pages in the site's layout for tests. SitePage wraps item markup in a fixed
 * eight-line head and a closing tail, and ListingItemHtml and MemberItemHtml each write one item,
 * using SiteDigits for the numbers and PermalinkPath for the permalink. BrokenListingPages takes a
 * well-formed listing item, swaps one of its lines for a damaged one from a fixed table, and
 * places it between two sound items. It records the parser's error number and the page line where
 * the damage sits.
 */
#include "SitePages.h"

#include <algorithm>
#include <string_view>

std::string SitePage(const std::string& title, const std::string& items) {
    // The head always takes exactly eight lines before Items starts, with the title on the fifth;
    // MakeBrokenPage's line counts rely on this.
    return "<!DOCTYPE html>\n<html lang=\"fa\" dir=\"rtl\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<title>Quandelor - " +
           title + "</title>\n</head>\n<body>\n<div id=\"links\">\n" + items +
           "</div>\n</body>\n</html>\n";
}

std::string PermalinkPath(int id) {
    // The day segment stays within 1 to 28 for a non-negative id; for id 48202, 48202 % 28 is 14,
    // so the path is "/permlink/2009/4/15/48202".
    return "/permlink/2009/4/" + std::to_string(1 + id % 28) + "/" + std::to_string(id);
}

std::string SiteDigits(int n) {
    static const char* const kDigits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
    std::string text;
    // Each decimal digit of n picks the entry at its own value, so 12 becomes the site's character
    // for 1 followed by the one for 2.
    for (char c : std::to_string(n)) text += kDigits[c - '0'];
    return text;
}

// A default item with both icons comes to 35 lines, one per "\n"; the broken page's line numbers
// are counted from this layout.
std::string ListingItemHtml(const ListingItem& item) {
    const std::string n = std::to_string(item.id);
    std::string html;
    html += "<div class=\"link-item\">\n\t<ul class=\"link-votes\">\n";
    html += "\t\t<li class=\"votes\" id=\"link" + n + "\">\n";
    html += "\t\t\t<a class=\"vote-up\" href=\"/links/vote/" + n + "\" title=\"vote\">+</a>\n";
    html += SiteDigits(item.votes) + "\n\t\t</li>\n\t</ul>\n\t<div class=\"link-body\">\n";
    html += "\t\t<h3 class=\"link-title\">\n";
    const std::string target =
        item.target.empty() ? "http://" + item.site + "/story/" + n + ".html" : item.target;
    html += "\t\t\t<a href=\"/links/out/" + n +
            "\" rel=\"nofollow\" target=\"_blank\" data-href=\"" + target + "\">\n";
    html +=
        "\t\t\t\t<em class=\"title-text\">\n\t\t\t\tA story worth reading, number " + n + "</em>\n";
    html += "\t\t\t</a></h3><div class=\"link-meta\"><span class=\"icon-eye\"></span>" +
            SiteDigits(item.hits) + " visits</span>\n";
    html += "\t\t\t<div class=\"link-icons\">\n\t\t\t\t<span class=\"icon-row\">\n";
    // The language and media icon lines are written only when their keys are non-empty, so
    // clearing them shortens the item by one line each.
    if (!item.language.empty())
        html += "\t\t\t\t<span><img alt=\"Language: " + item.language +
                "\" src=\"/static/icons/lang_" + item.language + ".png?v=3\" /></span>\n";
    if (!item.media.empty())
        html += "\t\t\t\t<span><img alt=\"Media: " + item.media + "\" src=\"/static/icons/type_" +
                item.media + ".png?v=3\" /></span>\n";
    html += "\t\t\t\t</span>\n\t\t\t</div>\n\t\t</div>\n\t\t<p class=\"link-des\">\n";
    html += "\t\t\tWhat the story is about, told in a sentence or two for the reader.<br/>\n";
    html += "\t\t</p>\n\t\t<div class=\"link-footer\">\n\t\t\t<span class=\"user\">\n";
    html += "\t\t\t\tsubmitted by\n\t\t\t\t<a href=\"/members/view/" + item.member + "\">" +
            item.member + "</a>\n";
    html += "\t\t\t\t<a href=\"/links/popular/recent/" + item.category + "\">" + item.category +
            "</a>\n\t\t\t</span>\n";
    html += "\t\t\t<span class=\"permlink\">\n\t\t\t\t<a href=\"" + PermalinkPath(item.id) +
            "\">permalink</a>\n";
    html += "\t\t\t</span>\n\t\t</div>\n\t</div>\n</div>\n";
    return html;
}

// A member's-page item is shorter than a listing item: it has no vote link, icons or description,
// and its votes and hits sit in plain spans.
std::string MemberItemHtml(const MemberPageItem& item) {
    const std::string n = std::to_string(item.id);
    return "<div class=\"link-item\">\n\t<h3 class=\"link-title\"><a href=\"/links/out/" + n +
           "\" rel=\"nofollow\" target=\"_blank\">" + item.title +
           "</a></h3>\n\t<div class=\"link-meta\"><span class=\"votes\">" + SiteDigits(item.votes) +
           "</span> <span class=\"hits\">" + SiteDigits(item.hits) +
           " visits</span></div>\n\t<div class=\"link-footer\">\n\t\t<span "
           "class=\"user\">submitted by <a href=\"/members/view/" +
           item.member + "\">" + item.member +
           "</a></span>\n\t\t<span class=\"permlink\"><a href=\"" + PermalinkPath(item.id) +
           "\">permalink</a></span>\n\t</div>\n</div>\n";
}

namespace {

// One broken item: the first line of a well-formed item that holds Holding
// becomes Line; with no Line, the item ends right after that line and so
// does the page.
struct ItemBreak {
    // The name doubles as the test's printed name through PrintTo.
    const char* name;
    int error;
    const char* holding;
    const char* line;
};

// The entries are ordered by error number; two different permalink breaks share error 19.
const ItemBreak kItemBreaks[] = {
    {"err-01-page-ends-before-votes", 1, "<ul class=\"link-votes\">", nullptr},
    {"err-02-no-quote-after-votes-id", 2, "id=\"link", "\t\t<li class=\"votes\" id=\"link48202>"},
    {"err-03-no-href", 3, "/links/out/", "\t\t\t<a class=\"out\" rel=\"nofollow\">"},
    {"err-04-one-href", 4, "/links/out/", "\t\t\t<a href=\"/links/out/48202\" rel=\"nofollow\">"},
    {"err-05-target-not-closed", 5, "/links/out/",
     "\t\t\t<a href=\"/links/out/48202\" data-href=\"http://cut.invalid/story"},
    {"err-06-no-closing-span", 6, " visits</span>",
     "\t\t\t</a></h3><div class=\"link-meta\">۱۲ visits</div>"},
    {"err-07-one-closing-span", 7, " visits</span>",
     "\t\t\t</a></h3><div class=\"link-meta\"><span class=\"icon-eye\"></span>۱۲ visits"},
    {"err-08-no-blank-after-hits", 8, " visits</span>",
     "\t\t\t</a></h3><div class=\"link-meta\"><span class=\"icon-eye\"></span>۱۲</span>"},
    {"err-09-language-icon-without-src", 9, "alt=\"Language",
     "\t\t\t\t<span><img alt=\"Language: FA\" /></span>"},
    {"err-10-language-icon-without-question-mark", 10, "alt=\"Language",
     "\t\t\t\t<span><img alt=\"Language: FA\" src=\"/static/icons/lang_FA.png\" /></span>"},
    {"err-11-media-icon-without-src", 11, "alt=\"Media",
     "\t\t\t\t<span><img alt=\"Media: picture\" /></span>"},
    {"err-12-media-icon-without-question-mark", 12, "alt=\"Media",
     "\t\t\t\t<span><img alt=\"Media: picture\" src=\"/static/icons/type_picture.png\" /></span>"},
    {"err-13-member-link-not-closed", 13, "/members/view/",
     "\t\t\t\t<a href=\"/members/view/member>member</a>"},
    {"err-14-no-category-marker", 14, "/links/popular/recent/",
     "\t\t\t\t<a href=\"/links/recent/society\">society</a>"},
    {"err-16-no-quote-after-category", 16, "/links/popular/recent/",
     "\t\t\t\t<a href=/links/popular/recent/society>society</a>"},
    {"err-17-no-quote-in-permalink-line", 17, "/permlink/", "\t\t\t\tpermalink unavailable"},
    {"err-18-one-quote-in-permalink-line", 18, "/permlink/",
     "\t\t\t\t<a href=\"/permlink/2009/4/15/48202>permalink</a>"},
    {"err-19-no-slash-after-first-segment", 19, "/permlink/",
     "\t\t\t\t<a href=\"/permlink\">permalink</a>"},
    {"err-19-no-slash-after-year", 19, "/permlink/",
     "\t\t\t\t<a href=\"/permlink/2009\">permalink</a>"},
    {"err-20-no-slash-after-month", 20, "/permlink/",
     "\t\t\t\t<a href=\"/permlink/2009/4\">permalink</a>"},
    {"err-21-no-slash-after-day", 21, "/permlink/",
     "\t\t\t\t<a href=\"/permlink/2009/4/15\">permalink</a>"},
};

// Counts line breaks, so the count before a position plus 1 is that position's line number.
int LinesIn(std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The damaged item is always 48202; items 48201 and 48203 use different sites so that their text
// never matches the broken item's.
BrokenListingPage MakeBrokenPage(const ItemBreak& change) {
    const std::string first = ListingItemHtml({.id = 48201, .site = "first.invalid"});
    std::string broken = ListingItemHtml({.id = 48202});
    // Finds the whole line that holds the marker text, from just after the previous "\n" up to its
    // own "\n".
    const std::size_t lineStart = broken.rfind('\n', broken.find(change.holding)) + 1;
    const std::size_t lineEnd = broken.find('\n', lineStart);
    const std::string title = "Recent links";
    if (!change.line) {
        // The page's own end follows the cut item.
        broken.erase(lineEnd + 1);
        return {change.name, change.error, SitePage(title, first + broken), 0};
    }
    // Only the line's content is replaced and its "\n" is kept, so the item's line count stays the
    // same.
    broken.replace(lineStart, lineEnd - lineStart, change.line);
    const std::string third = ListingItemHtml({.id = 48203, .site = "third.invalid"});
    const std::string html = SitePage(title, first + broken + third);
    // The changed line's number: the lines before the broken item and in it.
    const int before = LinesIn(std::string_view(html).substr(0, html.find(broken)));
    return {change.name, change.error, html,
            before + LinesIn(std::string_view(broken).substr(0, lineStart)) + 1};
}

}  // namespace

// googletest finds this overload when it prints a parameter, so a failure shows only the page's
// name, not its whole HTML.
void PrintTo(const BrokenListingPage& page, std::ostream* out) {
    *out << page.name;
}

std::vector<BrokenListingPage> BrokenListingPages() {
    std::vector<BrokenListingPage> pages;
    // One page per table entry, kept in table order, so the pages come out ordered by error
    // number.
    for (const ItemBreak& change : kItemBreaks) pages.push_back(MakeBrokenPage(change));
    return pages;
}
