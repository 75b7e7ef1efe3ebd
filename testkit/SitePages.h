#pragma once

#include <ostream>
#include <string>
#include <vector>

// Pages in the site's layout, made up for tests and benchmarks: the listings of
// recent and popular links, and the members' pages of submitted links.

// A whole page: its head, titled "Quandelor - <Title>", the items, its end.
std::string SitePage(const std::string& title, const std::string& items);

// The path of item Id's permalink: "/permlink/2009/4/<1 + Id % 28>/<Id>".
std::string PermalinkPath(int id);

// A number of at least 0 in Extended Arabic-Indic digits, as the site writes
// votes and hits.
std::string SiteDigits(int n);

// One item of a listing page.
struct ListingItem {
    int id = 1;
    std::string site = "www.example.invalid";  // the host of the target, /story/<id>.html
    std::string target{};                      // the whole target in place of that, when given
    int votes = 0;
    int hits = 0;
    std::string member = "member";     // who submitted it
    std::string category = "society";  // the category key
    std::string language = "FA";       // the language icon's key; none when empty
    std::string media = "picture";     // the media icon's key; none when empty
};
std::string ListingItemHtml(const ListingItem& item);

// One item of a member's page of submitted links.
struct MemberPageItem {
    int id = 1;
    std::string title = "A story";
    int votes = 0;
    int hits = 0;
    std::string member = "member";
};
std::string MemberItemHtml(const MemberPageItem& item);

// A listing page of three items, 48201 to 48203, whose second item breaks the
// layout in one way, so that the parser drops it with ">Err <error>" and goes on.
struct BrokenListingPage {
    std::string name;  // what is broken, as "err-<error>-<what>"
    int error = 0;     // the number the parser drops the item with
    std::string html;
    // The line of the page (from 1) whose test fails; 0 when the page ends
    // inside the broken item, which then has no third item after it.
    int failingLine = 0;
};
// A test that takes the page as its parameter is named by what is broken in it.
void PrintTo(const BrokenListingPage& page, std::ostream* out);
// Every way of breaking an item that the parser tells apart, in the order of
// its error numbers.
std::vector<BrokenListingPage> BrokenListingPages();
