#include <gtest/gtest.h>

#include "testkit/LogCapture.h"
#include "testkit/TempFolder.h"
#include "toolbox/ULarvidData.h"
#include "toolbox/ULog.h"
#include "toolbox/Utools.h"
#include "toolbox/WebHosts.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kFirstHome(FirstBlogHome);
const std::string kFirstOther(FirstBlogOther);
const std::string kSecondHome(SecondBlogHome);
const std::string kSecondOther(SecondBlogOther);
const std::string kImage(ImageHostName);
const std::string kFeed(FeedServerHost);

// The two lists that TrimWebAddress consults, filled from data files for the
// test and emptied again afterwards.
class WebAddress : public ::testing::Test {
protected:
    WebAddress() {
        DebugList->Clear();
        WriteWholeFile(folder_ / "substitutes.txt",
                       "Old-Name.example=New-Name .example\r\n"
                       "pics.example=i7." +
                           kImage +
                           ".com\r\n"
                           "feeds.example=" +
                           kFeed + "\r\n");
        UrlSubstitutes->LoadFromFile(folder_ / "substitutes.txt");
        WriteWholeFile(folder_ / "feeds.txt",
                       "http://" + kFeed + "/~r/someblog/=someblog.example\r\n");
        FeedRedirects->LoadFromFile(folder_ / "feeds.txt");
    }
    ~WebAddress() override {
        UrlSubstitutes->Clear();
        FeedRedirects->Clear();
        DebugList->Clear();
    }

    ScratchFolder folder_;
};

struct Trimmed {
    std::string address;
    std::string key;
    int kind;
    Lines log;    // written at level 2, after "Log.Create"
    Lines debug;  // added to the debug list
};

// A web address whose key continues the log line of the incoming address.
Trimmed Web(const std::string& address, const std::string& key) {
    return {address, key, 1, {address + ">" + key}, {}};
}

// Neither a web address nor a mail link: left cleaned and reported.
Trimmed Unknown(const std::string& address, const std::string& cleaned) {
    return {address, cleaned, 0, {address}, {">Unknown url: " + cleaned}};
}

TEST_F(WebAddress, TrimWebAddressGivesTheHostKeyAndKind) {
    const std::string bare = "TrimWebAddress: ";
    const std::string failure = "Feedburner Failure at ";
    // clang-format off
    const Trimmed cases[] = {
        // cleaning: capitals, blanks, scheme, one "www.", the path
        Web("http://www.example.com/path/page.html", "example.com"),
        Web(" HTTP://WWW.Exa mple.COM/\tPath ", "example.com"),
        Web("https://example.com/x", "example.com"),
        Web("http://www.www.example.com/", "www.example.com"),
        Web("http://example.com:8080?q=1/x", "example.com:8080?q=1"),
        Web("http://", ""),
        Unknown("www.Example.com/x", "www.example.com/x"),
        Unknown("ftp://example.com", "ftp://example.com"),
        Unknown(" \t ", ""),
        {"", "", 0, {}, {}},
        // mail links
        {"mailto:Joe@Example.com?subject=Hi", "joe@example.com", 2,
         {"mailto:Joe@Example.com?subject=Hi>joe@example.com"}, {}},
        {"mailto:nobody", "", 2, {"mailto:nobody>"}, {}},
        // the first blog host's bare domain
        Web("http://" + kFirstHome + "/posts/?weblog=Joe&page=2", "joe"),
        {"http://www." + kFirstOther + "/posts/?weblog=joe", "joe", 1,
         {"http://www." + kFirstOther + "/posts/?weblog=joe", bare + "/posts/?weblog=joe>joe"}, {}},
        {"http://" + kFirstHome + "/about", kFirstHome, 1,
         {"http://" + kFirstHome + "/about", bare + "/about>" + kFirstHome}, {}},
        {"http://" + kFirstOther, kFirstHome, 1,
         {"http://" + kFirstOther, bare + ">" + kFirstHome}, {}},
        {"http://" + kFirstOther + "?x=1", kFirstHome, 1,
         {"http://" + kFirstOther + "?x=1", bare + "?x=1>" + kFirstHome}, {}},
        // a port ends the host name too; the blog's path then no longer follows the domain
        {"http://" + kFirstHome + ":8080/posts/?weblog=joe", kFirstHome, 1,
         {"http://" + kFirstHome + ":8080/posts/?weblog=joe",
          bare + ":8080/posts/?weblog=joe>" + kFirstHome}, {}},
        // a host that merely begins with the blog host's domain is another site
        Web("http://" + kFirstHome + ".example.org/x", kFirstHome + ".example.org"),
        Web("http://" + kFirstOther + "x.org", kFirstOther + "x.org"),
        // blog sub-domains move to the home form; the second host's bare domain stays
        Web("http://joe." + kFirstOther + "/2009/", "joe." + kFirstHome),
        Web("http://joe." + kFirstHome, "joe." + kFirstHome),
        Web("http://ann." + kSecondOther + "/", "ann." + kSecondHome),
        Web("http://" + kSecondOther + "/x", kSecondOther),
        // the image host's picture servers
        Web("http://i12." + kImage + ".com/a.jpg", kImage + ".com"),
        Web("http://" + kImage + ".com/", kImage + ".com"),
        Web("http://a.b." + kImage + ".com", "a.b." + kImage + ".com"),
        // the feed server: redirected unlogged, or its own host (reported with "~r")
        {"http://" + kFeed + "/~r/SomeBlog/~3/abc/post.html", "someblog.example", 1,
         {"http://" + kFeed + "/~r/SomeBlog/~3/abc/post.html>" + kFeed}, {}},
        {"http://" + kFeed + "/~r/other/~3/x", kFeed, 1, {"http://" + kFeed + "/~r/other/~3/x>" + kFeed},
         {failure + "http://" + kFeed + "/~r/other/~3/x"}},
        Web("http://" + kFeed + "/someblog", kFeed),
        // substitutions, after which the image and feed rules still apply
        Web("http://www.OLD-name.example/x", "new-name.example"),
        Web("http://pics.example/x", kImage + ".com"),
        {"http://feeds.example/~r/x", kFeed, 1, {"http://feeds.example/~r/x>" + kFeed},
         {failure + "http://feeds.example/~r/x"}},
    };
    // clang-format on
    for (const Trimmed& c : cases) {
        LogCapture log(2);
        DebugList->Clear();
        std::string address = c.address;
        EXPECT_EQ(TrimWebAddress(address), c.kind) << c.address;
        EXPECT_EQ(address, c.key) << c.address;
        Lines logged = log.Lines();
        logged.erase(logged.begin());  // "Log.Create"
        EXPECT_EQ(logged, c.log) << c.address;
        EXPECT_EQ(DebugList->Items(), c.debug) << c.address;
    }
}

TEST_F(WebAddress, DebugLinesAreWrittenWithTheLogOff) {
    std::string address = "example.com";
    EXPECT_EQ(TrimWebAddress(address), 0);
    EXPECT_EQ(DebugList->Items(), Lines{">Unknown url: example.com"});
}

TEST(RebaseAddress, PutsThePathOnTheNewBase) {
    const std::string base = "http://new.invalid/";
    struct Case {
        std::string address;
        std::string result;
        bool rebased;
        Lines log;  // at level 2
    };
    const Case cases[] = {
        {"http://old.invalid/Path/Page.html?Q=1", base + "path/page.html?q=1", true, {}},
        {"HTTPS://Old.invalid/x", base + "x", true, {}},
        {"http://old.invalid/", base, true, {}},
        {"http://old.invalid", base, true, {"CopyTillEndS(old.invalid,/) failed!"}},
        {"ftp://Old.invalid/x",
         "ftp://Old.invalid/x",
         false,
         {"MVelkaro.setaddress(): Problem changing ftp://Old.invalid/x to http://new.invalid/!"}},
        {"old.invalid/x",
         "old.invalid/x",
         false,
         {"MVelkaro.setaddress(): Problem changing old.invalid/x to http://new.invalid/!"}},
    };
    for (const Case& c : cases) {
        LogCapture log(2);
        std::string address = c.address;
        EXPECT_EQ(RebaseAddress(base, address), c.rebased) << c.address;
        EXPECT_EQ(address, c.result) << c.address;
        Lines logged = log.Lines();
        logged.erase(logged.begin());
        EXPECT_EQ(logged, c.log) << c.address;
    }
    LogCapture levelOne(1);
    std::string address = "http://old.invalid";
    RebaseAddress(base, address);
    address = "news:x";
    RebaseAddress(base, address);
    EXPECT_EQ(levelOne.Lines(),
              Lines{"MVelkaro.setaddress(): Problem changing news:x to http://new.invalid/!"});
}

TEST(RebaseAddress, ALinkKeepsOneCopyOfTheSitesPathWhateverSchemeOrHostItWasStoredUnder) {
    const std::string base = "http://s.invalid/x/";
    const std::pair<std::string, std::string> cases[] = {
        {"http://s.invalid/x/permlink/2009/4/6/1", base + "permlink/2009/4/6/1"},
        {"HTTP://S.Invalid/X/Permlink/2", base + "permlink/2"},
        {"http://s.invalid/x/", base},
        {"https://s.invalid/x/4", base + "4"},
        {"http://old.invalid/x/5", base + "5"},
        {"https://old.invalid/X/6", base + "6"},
        // Not under the site's path: the whole path after the host moves onto it.
        {"http://s.invalid/xy/3", base + "xy/3"},
        {"https://old.invalid/y/x/7", base + "y/x/7"},
    };
    for (const auto& [address, rebased] : cases) {
        LogCapture log(2);
        std::string moved = address;
        EXPECT_TRUE(RebaseAddress(base, moved)) << address;
        EXPECT_EQ(moved, rebased) << address;
        // Rebasing again changes nothing.
        EXPECT_TRUE(RebaseAddress(base, moved)) << address;
        EXPECT_EQ(moved, rebased) << address;
        Lines logged = log.Lines();
        logged.erase(logged.begin());
        EXPECT_EQ(logged, Lines{}) << address;
    }
}

TEST(RebaseAddress, ALinkMovesFromTheSiteAddressItWasStoredUnder) {
    struct Case {
        std::string from;
        std::string base;
        std::string address;
        std::string rebased;
    };
    const Case cases[] = {
        // Another host and scheme, the same path.
        {"http://s.invalid/x/", "https://t.invalid/x/", "http://s.invalid/x/permlink/1",
         "https://t.invalid/x/permlink/1"},
        // The site's path changes or goes: what followed the old one follows the new one.
        {"http://s.invalid/x/", "http://s.invalid/y/z/", "http://s.invalid/x/permlink/2",
         "http://s.invalid/y/z/permlink/2"},
        {"http://s.invalid/x/", "http://s.invalid/", "https://s.invalid/x/permlink/3",
         "http://s.invalid/permlink/3"},
        // From a site without a path: the whole path, unless it already begins
        // with the new address's path.
        {"http://s.invalid/", "http://t.invalid/x/", "http://s.invalid/permlink/4",
         "http://t.invalid/x/permlink/4"},
        {"http://s.invalid/", "http://t.invalid/x/", "http://s.invalid/x/permlink/5",
         "http://t.invalid/x/permlink/5"},
        // A link under neither address's path.
        {"http://s.invalid/x/", "http://t.invalid/y/", "http://s.invalid/z/6",
         "http://t.invalid/y/z/6"},
    };
    for (const Case& c : cases) {
        std::string moved = c.address;
        EXPECT_TRUE(RebaseAddress(c.base, moved, c.from)) << c.address;
        EXPECT_EQ(moved, c.rebased) << c.from << " " << c.address;
    }
}

TEST(CleanMailto, KeepsTheMailAddressBeforeTheQuery) {
    const std::pair<std::string, std::string> cases[] = {
        {"joe@example.com?subject=Hi?", "joe@example.com"},
        {"Joe@Example.com", "Joe@Example.com"},
        {"nobody?cc=a@example.com", ""},
        {"?joe@example.com", ""},
        {"@", "@"},
        {"", ""},
    };
    for (const auto& [text, mail] : cases) EXPECT_EQ(CleanMailto(text), mail) << text;
}

}  // namespace
