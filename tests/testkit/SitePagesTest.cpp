// The made-up pages read by the program's own listing parser and member-page
// scan, which give back what each item was made with.
#include <gtest/gtest.h>

#include "engine/MemberPageScan.h"
#include "engine/UQuandelorLinks.h"
#include "platform/StringList.h"
#include "testkit/SitePages.h"

namespace {

const std::string kSite = "http://quandelor.invalid/";

TEST(SitePages, AListingPageGivesBackEveryItem) {
    // Some fields are left unset; the expected values below show what the page builder fills in
    // for them, such as user member and site example.invalid.
    const std::vector<ListingItem> items{
        {.id = 58, .site = "www.books.invalid", .votes = 12, .hits = 3405, .member = "arash"},
        {.id = 3,
         .site = "news.invalid",
         .votes = 0,
         .hits = 7,
         .member = "mina",
         .category = "science",
         .language = "EN",
         .media = ""},
        {.id = 1000, .category = "sports", .language = "", .media = "video"},
        {.id = 4, .language = "", .media = ""},
    };
    std::string html;
    for (const ListingItem& item : items) html += ListingItemHtml(item);
    MQuandelorLinks links;
    // ParseText reads the listing page relative to kSite, giving one link per item in page order.
    links.ParseText(SitePage("Recent links", html), kSite);
    ASSERT_EQ(links.Count(), 4);
    struct Expected {
        const char* id;
        int votes, hits, language, media, category;
        const char* user;
        const char* permalink;
        int day;
        const char* site;
    };
    const Expected expected[] = {
        {"58", 12, 3405, 2, 2, 1, "arash", "permlink/2009/4/3/58", 3, "books.invalid"},
        {"3", 0, 7, 3, 1, 6, "mina", "permlink/2009/4/4/3", 4, "news.invalid"},
        {"1000", 0, 0, 7, 4, 7, "member", "permlink/2009/4/21/1000", 21, "example.invalid"},
        {"4", 0, 0, 7, 7, 1, "member", "permlink/2009/4/5/4", 5, "example.invalid"},
    };
    for (int i = 0; i < 4; ++i) {
        // GetLink counts from 1, so item i is link i + 1.
        const MQuandelorLink& link = *links.GetLink(i + 1);
        const Expected& e = expected[i];
        // Each failure in this iteration names the item's id.
        SCOPED_TRACE(e.id);
        EXPECT_EQ(link.ID, e.id);
        EXPECT_EQ(link.Votes, e.votes);
        EXPECT_EQ(link.Hits, e.hits);
        EXPECT_EQ(link.Language, e.language);
        EXPECT_EQ(link.MediaType, e.media);
        EXPECT_EQ(link.Category, e.category);
        EXPECT_EQ(link.User, e.user);
        EXPECT_EQ(link.Permalink, kSite + e.permalink);
        EXPECT_EQ(link.Year, 2009);
        EXPECT_EQ(link.Month, 4);
        EXPECT_EQ(link.Day, e.day);
        EXPECT_EQ(link.Site, e.site);
        // The page builder makes every title from the item's id.
        EXPECT_EQ(link.Title, "A story worth reading, number " + std::string(e.id));
    }
}

TEST(SitePages, AMemberPageGivesBackEveryPermalinkInOrder) {
    std::string html;
    // Votes and hits vary with the id, so the markup of each item differs.
    for (int id : {90, 89, 61}) html += MemberItemHtml({.id = id, .votes = id, .hits = 2 * id});
    StringList found;
    // The scan adds each item's permalink, prefixed with kSite, to found in page order: 90, 89,
    // then 61.
    ScanMemberPage(SitePage("arash - submitted links", html), kSite, found);
    EXPECT_EQ(found.Items(), (std::vector<std::string>{kSite + "permlink/2009/4/7/90",
                                                       kSite + "permlink/2009/4/6/89",
                                                       kSite + "permlink/2009/4/6/61"}));
}

}  // namespace
