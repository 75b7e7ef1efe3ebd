#include "UQuandelorLinks.h"

#include <filesystem>

#include "platform/Errors.h"
#include "platform/IntConvert.h"
#include "platform/TextFile.h"
#include "platform/TextPositions.h"
#include "toolbox/ULog.h"
#include "toolbox/Utools.h"

MQuandelorLinks::MQuandelorLinks() = default;
MQuandelorLinks::~MQuandelorLinks() = default;

void MQuandelorLinks::Clear() {
    links_.clear();
}

int MQuandelorLinks::Count() const {
    return static_cast<int>(links_.size());
}

MQuandelorLink* MQuandelorLinks::AddNew() {
    links_.push_back(std::make_unique<MQuandelorLink>());
    return links_.back().get();
}

void MQuandelorLinks::Add(const MQuandelorLink& link) {
    AddNew()->Assign(link);
}

MQuandelorLink* MQuandelorLinks::GetLink(int n) const {
    if (n < 1 || n > Count()) {
        Log->AddFmt("Invalid access to Link %d/%d", {n, Count()}, 1);
        return nullptr;
    }
    return links_[static_cast<std::size_t>(n - 1)].get();
}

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
// The member's ID begins at this character of the member link's address.
constexpr int kMemberIdStart = 15;
// Title and description lines end with this many closing characters.
constexpr int kClosingLength = 5;

int Length(std::string_view text) {
    return static_cast<int>(text.size());
}

std::string WithoutLeadingTabs(std::string_view line) {
    const std::size_t first = line.find_first_not_of('\t');
    return first == std::string_view::npos ? std::string() : std::string(line.substr(first));
}

// The line without its closing characters; empty when it has no more than those.
std::string WithoutClosing(std::string_view line) {
    return Copy(line, 1, Length(line) - kClosingLength);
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

// Reads one item, from the line after its start line on, into Link. Returns 0
// when every test passed, else the number of the first test that failed.
int ParseItem(TextFileReader& file, MQuandelorLink& link, std::string_view siteAddress) {
    // Votes: the identifier in the votes line, the count two lines below.
    const FoundLine votes = ReadTillFound(file, kVotesMarker);
    if (!votes.found) return 1;
    Log->Add(">V", 2);
    const std::string afterVotes = CopyFrom(votes.line, votes.pos + Length(kVotesMarker));
    const int idEnd = Pos("\"", afterVotes);
    if (idEnd == 0) return 2;
    link.ID = Copy(afterVotes, 1, idEnd - 1);
    file.ReadLineInPlace();
    link.Votes = unicode2num(file.ReadLineInPlace());
    Log->AddFmt(">(%d)-", {link.Votes}, 2);

    // Target address: the value of the second "href" on the line below the title marker.
    ReadTillFound(file, kTitleMarker);
    const std::string addressLine = file.ReadLine();
    const int firstHref = Pos(kAddressAttribute, addressLine);
    if (firstHref == 0) return 3;
    const std::string afterFirst = CopyFrom(addressLine, firstHref + 1);
    const int secondHref = Pos(kAddressAttribute, afterFirst);
    if (secondHref == 0) return 4;
    const std::string target = CopyFrom(afterFirst, secondHref + Length(kAddressAttribute) + 2);
    const int targetEnd = Pos("\"", target);
    if (targetEnd == 0) return 5;
    link.URL = Copy(target, 1, targetEnd - 1);
    Log->Add(">U-", 2);

    file.ReadLineInPlace();
    link.Title = WithoutClosing(WithoutLeadingTabs(file.ReadLineInPlace()));
    Log->Add(">T-", 2);

    // Hits: between the first two closing spans, up to the first blank.
    const std::string hitsLine = file.ReadLine();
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

    // Icons: a language icon, a media icon, both (language first), or none.
    file.ReadLineInPlace();
    file.ReadLineInPlace();
    std::string alt;
    std::string media;  // the text of the media icon, when there is one
    bool hasMedia = false;
    if (!CutPrefix(kIconPrefix, WithoutLeadingTabs(file.ReadLineInPlace()), alt)) {
        Log->Add(">?\?-?\?-", 2);
        link.Language = kOtherLanguage;
        link.MediaType = kOtherMediaType;
    } else {
        if (StartsWith("L", alt)) {
            const IconKey language = ReadIconKey(alt, 9, 10);
            if (language.error) return language.error;
            Log->AddFmt(">%s-", {language.key}, 2);
            link.Language = StrToLanguage(language.key);
            std::string next;
            hasMedia = CutPrefix(kIconPrefix, WithoutLeadingTabs(file.ReadLineInPlace()), next) &&
                       StartsWith("M", next);
            if (hasMedia) media = std::move(next);
        } else {
            Log->Add(">?\?-", 2);
            link.Language = kOtherLanguage;
            hasMedia = StartsWith("M", alt);
            if (hasMedia)
                media = std::move(alt);
            else
                Log->Add(">Unknown span found!", 1);
        }
        if (hasMedia) {
            const IconKey type = ReadIconKey(media, 11, 12);
            if (type.error) return type.error;
            const std::string key = Copy(type.key, 1, 3);
            Log->AddFmt(">%s-", {key}, 2);
            link.MediaType = StrToMediaType(key);
        } else {
            Log->Add(">txt-", 2);
            link.MediaType = kPlainText;
        }
    }

    ReadTillFound(file, kDescriptionMarker);
    link.Description = WithoutClosing(file.ReadLineInPlace());
    Log->Add(">D-", 2);

    // Member: a link to the member's page two lines below the user marker, or
    // none, in which case the category stands one line further down.
    ReadTillFound(file, kUserMarker);
    file.ReadLineInPlace();
    const std::string userLine = file.ReadLine();
    const int memberLink = Pos(kMemberLink, userLine);
    if (memberLink > 0) {
        const std::string memberAddress = CopyFrom(userLine, memberLink + Length(kMemberLink));
        const int memberEnd = Pos("\"", memberAddress);
        if (memberEnd == 0) return 13;
        link.User = CopyFromTo(memberAddress, kMemberIdStart, memberEnd - 1);
        Log->AddFmt(">%s-", {link.User}, 2);
    } else {
        link.User.assign(1, '?');  // (not = "?": g++ 12 warns wrongly on that, -Wrestrict)
        file.ReadLineInPlace();
    }

    const std::string categoryLine = file.ReadLine();
    const int category = Pos(kCategoryMarker, categoryLine);
    if (category == 0) return 14;
    const std::string fromCategory = CopyFrom(categoryLine, category);
    const int categoryEnd = Pos("\"", fromCategory);
    if (categoryEnd == 0) return 16;
    const std::string categoryKey =
        CopyFromTo(fromCategory, Length(kCategoryMarker) + 1, categoryEnd - 1);
    Log->AddFmt(">%s", {categoryKey}, 2);
    link.Category = StrToCategory(categoryKey);

    // Permalink: "/<segment>/<year>/<month>/<day>/<number>" in the first quotes.
    ReadTillFound(file, kPermalinkMarker);
    const std::string permalinkLine = file.ReadLine();
    const int open = Pos("\"", permalinkLine);
    if (open == 0) return 17;
    const std::string afterOpen = CopyFrom(permalinkLine, open + 1);
    const int close = Pos("\"", afterOpen);
    if (close == 0) return 18;
    // The site address ends in "/" and the path begins with one: keep one.
    std::string rest = CopyFrom(Copy(afterOpen, 1, close - 1), 2);
    link.Permalink = std::string(siteAddress) + rest;
    int slash = Pos("/", rest);
    if (slash == 0) return 19;
    rest = CopyFrom(rest, slash + 1);
    slash = Pos("/", rest);
    if (slash == 0) return 19;
    link.Year = StrToInt(Copy(rest, 1, slash - 1));
    rest = CopyFrom(rest, slash + 1);
    slash = Pos("/", rest);
    if (slash == 0) return 20;
    link.Month = StrToInt(Copy(rest, 1, slash - 1));
    rest = CopyFrom(rest, slash + 1);
    slash = Pos("/", rest);
    if (slash == 0) return 21;
    link.Day = StrToInt(Copy(rest, 1, slash - 1));

    link.Site = link.URL;
    TrimWebAddress(link.Site);
    return 0;
}

}  // namespace

bool MQuandelorLinks::Parse(const std::string& fileName, std::string_view siteAddress) {
    Log->AddChoice("Parsing " + fileName, ">Parse", 2);
    Clear();
    // A folder of that name is no file either.
    std::error_code ignored;
    if (!std::filesystem::exists(fileName, ignored) ||
        std::filesystem::is_directory(fileName, ignored)) {
        Log->AddFmt(">%s does no exist.", {fileName}, 1);
        return false;
    }
    TextFileReader file(fileName);
    MQuandelorLink scratch;
    try {
        while (ReadTillFound(file, kStartMarker).found) {
            scratch.Clear();
            Log->Add(">.", 2);
            if (const int error = ParseItem(file, scratch, siteAddress); error != 0)
                Log->AddFmt(">Err %d", {error}, 1);
            else
                Add(scratch);
        }
    } catch (const EConvertError& error) {
        // A date that is no number ends the parse; the message says which page.
        throw EConvertError(error.Message() + "\nin file \"" + fileName + "\"");
    }
    Log->AddFmt(">%d links", {Count()}, 1);
    return true;
}
