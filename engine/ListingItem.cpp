#include "ListingItem.h"

#include <optional>
#include <string>

#include "platform/IntConvert.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"
#include "platform/TextPositions.h"
#include "toolbox/ULog.h"
#include "toolbox/Utools.h"

// Positions in a line count bytes from 1, as Pos and Copy do; 0 is "not found".

namespace {

// The page layout, as far as the parser depends on it. Every marker may stand
// anywhere in its line, except the icon prefix, which must begin it.
constexpr std::string_view kStartMarker = R"(<div class="link-item">)";
constexpr std::string_view kVotesMarker = R"(<li class="votes" id="link)";
constexpr std::string_view kTitleMarker = R"(<h3 class="link-title">)";
constexpr std::string_view kDescriptionMarker = R"(<p class="link-des">)";
constexpr std::string_view kUserMarker = R"(<span class="user">)";
constexpr std::string_view kPermalinkMarker = R"(<span class="permlink">)";
constexpr std::string_view kIconPrefix = R"(<span><img alt=")";
constexpr std::string_view kSourceAttribute = R"(src=")";
constexpr std::string_view kMemberLink = R"(<a href=")";
constexpr std::string_view kAddressAttribute = "href";
constexpr std::string_view kClosingSpan = "</span>";
constexpr std::string_view kCategoryMarker = "links/popular/recent/";

// An icon's address: 14 characters of folder, then a five-character name
// prefix, the key, four characters of file ending and a "?" with a version.
constexpr int kIconFolderLength = 14;
constexpr int kIconNamePrefix = 5;
constexpr int kIconEnding = 4;
// The media key is this long; the rest of the icon's name is not read.
constexpr int kMediaKeyLength = 3;
// The member's ID begins at this character of the member link's address.
constexpr int kMemberIdStart = 15;
// Title and description lines end with this many closing characters.
constexpr int kClosingLength = 5;

int Length(std::string_view text) {
    return static_cast<int>(text.size());
}

template <class Lines>
void PassOver(Lines& page, int lines) {
    for (int i = 0; i < lines; ++i) page.ReadLineInPlace();
}

std::string WithoutLeadingTabs(std::string_view line) {
    const std::size_t first = line.find_first_not_of('\t');
    return first == std::string_view::npos ? std::string() : std::string(line.substr(first));
}

// The line without its closing characters; empty when it has no more than those.
std::string WithoutClosing(std::string_view line) {
    return Copy(line, 1, Length(line) - kClosingLength);
}

// Votes: the identifier in the votes line, the count two lines below it.
template <class Lines>
int ReadVotes(Lines& page, MQuandelorLink& link) {
    const FoundLine votes = ReadTillFound(page, kVotesMarker);
    if (!votes.found) return 1;
    Log->Add(">V", 2);
    const std::string afterVotes = CopyFrom(votes.line, votes.pos + Length(kVotesMarker));
    const int idEnd = Pos("\"", afterVotes);
    if (idEnd == 0) return 2;
    link.ID = Copy(afterVotes, 1, idEnd - 1);
    PassOver(page, 1);
    link.Votes = unicode2num(page.ReadLineInPlace());
    Log->AddFmt(">(%d)-", {link.Votes}, 2);
    return 0;
}

// Target address: the value of the second "href" on the line below the title marker.
template <class Lines>
int ReadTarget(Lines& page, MQuandelorLink& link) {
    ReadTillFound(page, kTitleMarker);
    const std::string addressLine = page.ReadLine();
    const int firstHref = Pos(kAddressAttribute, addressLine);
    if (firstHref == 0) return 3;
    const std::string afterFirst = CopyFrom(addressLine, firstHref + 1);
    const int secondHref = Pos(kAddressAttribute, afterFirst);
    if (secondHref == 0) return 4;
    // Past the attribute's name, its equals sign and its opening double quote.
    const std::string target = CopyFrom(afterFirst, secondHref + Length(kAddressAttribute) + 2);
    const int targetEnd = Pos("\"", target);
    if (targetEnd == 0) return 5;
    link.URL = Copy(target, 1, targetEnd - 1);
    Log->Add(">U-", 2);
    return 0;
}

// Title: two lines below the address line, after its leading TABs.
template <class Lines>
void ReadTitle(Lines& page, MQuandelorLink& link) {
    PassOver(page, 1);
    link.Title = WithoutClosing(WithoutLeadingTabs(page.ReadLineInPlace()));
    Log->Add(">T-", 2);
}

// Hits: on the line below the title, between the first two closing spans, up
// to the first blank.
template <class Lines>
int ReadHits(Lines& page, MQuandelorLink& link) {
    const std::string hitsLine = page.ReadLine();
    const int firstSpan = Pos(kClosingSpan, hitsLine);
    if (firstSpan == 0) return 6;
    const int secondSpan = Pos(kClosingSpan, CopyFrom(hitsLine, firstSpan + 1));
    if (secondSpan == 0) return 7;
    const std::string between =
        CopyFromTo(hitsLine, firstSpan + Length(kClosingSpan), firstSpan + secondSpan - 1);
    const int blank = Pos(" ", between);
    if (blank == 0) return 8;
    link.Hits = unicode2num(Copy(between, 1, blank - 1));
    Log->AddFmt(">H(%d)-", {link.Hits}, 2);
    return 0;
}

// The text after the icon prefix of an icon line (its alt text onward);
// nothing when the line holds no icon.
std::optional<std::string> IconText(std::string_view line) {
    std::string text;
    if (!CutPrefix(kIconPrefix, WithoutLeadingTabs(line), text)) return std::nullopt;
    return text;
}

// The key that an icon's text carries in its source address; Error is the
// number to fail with when the attribute or the "?" after it is missing.
struct IconKey {
    int error = 0;
    std::string key;
};

IconKey ReadIconKey(std::string_view icon, int noSource, int noQuestionMark) {
    const int source = Pos(kSourceAttribute, icon);
    if (source == 0) return {noSource, {}};
    const std::string address =
        CopyFrom(icon, source + Length(kSourceAttribute) + kIconFolderLength);
    const int question = Pos("?", address);
    if (question == 0) return {noQuestionMark, {}};
    return {0, CopyFrom(Copy(address, 1, question - kIconEnding - 1), kIconNamePrefix + 1)};
}

int ReadMediaIcon(std::string_view icon, MQuandelorLink& link) {
    const IconKey type = ReadIconKey(icon, 11, 12);
    if (type.error) return type.error;
    const std::string key = Copy(type.key, 1, kMediaKeyLength);
    Log->AddFmt(">%s-", {key}, 2);
    link.MediaType = StrToMediaType(key);
    return 0;
}

// An item with icons but no media icon is plain text.
void NoMediaIcon(MQuandelorLink& link) {
    Log->Add(">txt-", 2);
    link.MediaType = kPlainText;
}

// A language icon; the line below it may hold the media icon. That line is read
// only once the language icon has passed its tests.
template <class Lines>
int ReadLanguageIcon(Lines& page, std::string_view icon, MQuandelorLink& link) {
    const IconKey language = ReadIconKey(icon, 9, 10);
    if (language.error) return language.error;
    Log->AddFmt(">%s-", {language.key}, 2);
    link.Language = StrToLanguage(language.key);
    const std::optional<std::string> next = IconText(page.ReadLineInPlace());
    if (next && StartsWith("M", *next)) return ReadMediaIcon(*next, link);
    NoMediaIcon(link);
    return 0;
}

// A first icon that is no language icon: the media icon, or one we do not know.
int ReadFirstIconWithoutLanguage(std::string_view icon, MQuandelorLink& link) {
    Log->Add(">?\?-", 2);
    link.Language = kOtherLanguage;
    if (StartsWith("M", icon)) return ReadMediaIcon(icon, link);
    Log->Add(">Unknown span found!", 1);
    NoMediaIcon(link);
    return 0;
}

// Icons, three lines below the hits: a language icon, a media icon, both
// (language first, on two lines), or none.
template <class Lines>
int ReadIcons(Lines& page, MQuandelorLink& link) {
    PassOver(page, 2);
    const std::optional<std::string> icon = IconText(page.ReadLineInPlace());
    if (!icon) {
        Log->Add(">?\?-?\?-", 2);
        link.Language = kOtherLanguage;
        link.MediaType = kOtherMediaType;
        return 0;
    }
    if (StartsWith("L", *icon)) return ReadLanguageIcon(page, *icon, link);
    return ReadFirstIconWithoutLanguage(*icon, link);
}

// Description: the line below its marker; its leading TABs stay.
template <class Lines>
void ReadDescription(Lines& page, MQuandelorLink& link) {
    ReadTillFound(page, kDescriptionMarker);
    link.Description = WithoutClosing(page.ReadLineInPlace());
    Log->Add(">D-", 2);
}

// Member: a link to the member's page two lines below the user marker, or none,
// in which case the category stands one line further down.
template <class Lines>
int ReadMember(Lines& page, MQuandelorLink& link) {
    ReadTillFound(page, kUserMarker);
    PassOver(page, 1);
    const std::string userLine = page.ReadLine();
    const int memberLink = Pos(kMemberLink, userLine);
    if (memberLink == 0) {
        link.User.assign(1, '?');  // (not = "?": g++ 12 warns wrongly on that, -Wrestrict)
        PassOver(page, 1);
        return 0;
    }
    const std::string memberAddress = CopyFrom(userLine, memberLink + Length(kMemberLink));
    const int memberEnd = Pos("\"", memberAddress);
    if (memberEnd == 0) return 13;
    link.User = CopyFromTo(memberAddress, kMemberIdStart, memberEnd - 1);
    Log->AddFmt(">%s-", {link.User}, 2);
    return 0;
}

// Category: the key after the category marker, up to a double quote, on the
// line below the member.
template <class Lines>
int ReadCategory(Lines& page, MQuandelorLink& link) {
    const std::string categoryLine = page.ReadLine();
    const int category = Pos(kCategoryMarker, categoryLine);
    if (category == 0) return 14;
    const std::string fromCategory = CopyFrom(categoryLine, category);
    const int categoryEnd = Pos("\"", fromCategory);
    if (categoryEnd == 0) return 16;
    const std::string categoryKey =
        CopyFromTo(fromCategory, Length(kCategoryMarker) + 1, categoryEnd - 1);
    Log->AddFmt(">%s", {categoryKey}, 2);
    link.Category = StrToCategory(categoryKey);
    return 0;
}

// Cuts Rest at its first "/": gives the text before it and leaves the text
// after it in Rest; nothing, with Rest unchanged, when Rest holds no "/".
std::optional<std::string> CutSegment(std::string& rest) {
    const int slash = Pos("/", rest);
    if (slash == 0) return std::nullopt;
    std::string segment = Copy(rest, 1, slash - 1);
    rest = CopyFrom(rest, slash + 1);
    return segment;
}

// The next date part of Rest, which a "/" must end (else Error). It is
// converted before any later part is looked at, so a part that is not a
// number raises even when a later "/" is missing.
int ReadDatePart(std::string& rest, std::int32_t& part, int error) {
    const std::optional<std::string> segment = CutSegment(rest);
    if (!segment) return error;
    part = StrToInt(*segment);
    return 0;
}

// Permalink: "/<segment>/<year>/<month>/<day>/<number>" in the first double
// quotes of the line below its marker.
template <class Lines>
int ReadPermalink(Lines& page, MQuandelorLink& link, std::string_view siteAddress) {
    ReadTillFound(page, kPermalinkMarker);
    const std::string permalinkLine = page.ReadLine();
    const int open = Pos("\"", permalinkLine);
    if (open == 0) return 17;
    const std::string afterOpen = CopyFrom(permalinkLine, open + 1);
    const int close = Pos("\"", afterOpen);
    if (close == 0) return 18;
    // The site address ends in "/" and the path begins with one: keep one.
    std::string rest = CopyFrom(Copy(afterOpen, 1, close - 1), 2);
    link.Permalink = std::string(siteAddress) + rest;
    if (!CutSegment(rest)) return 19;
    if (const int error = ReadDatePart(rest, link.Year, 19)) return error;
    if (const int error = ReadDatePart(rest, link.Month, 20)) return error;
    return ReadDatePart(rest, link.Day, 21);
}

}  // namespace

template <class Lines>
bool FindListingItem(Lines& page) {
    return ReadTillFound(page, kStartMarker).found;
}

template <class Lines>
int ReadListingItem(Lines& page, MQuandelorLink& link, std::string_view siteAddress) {
    if (const int error = ReadVotes(page, link)) return error;
    if (const int error = ReadTarget(page, link)) return error;
    ReadTitle(page, link);
    if (const int error = ReadHits(page, link)) return error;
    if (const int error = ReadIcons(page, link)) return error;
    ReadDescription(page, link);
    if (const int error = ReadMember(page, link)) return error;
    if (const int error = ReadCategory(page, link)) return error;
    if (const int error = ReadPermalink(page, link, siteAddress)) return error;
    link.Site = link.URL;
    TrimWebAddress(link.Site);
    return 0;
}

// The two readers that pages come in.
template bool FindListingItem(TextLines& page);
template bool FindListingItem(TextFileReader& page);
template int ReadListingItem(TextLines& page, MQuandelorLink& link, std::string_view siteAddress);
template int ReadListingItem(TextFileReader& page, MQuandelorLink& link,
                             std::string_view siteAddress);
