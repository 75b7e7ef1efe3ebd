#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The codes that an item's key texts turn into. 0 is no valid code: it marks a
// record that no item has filled yet.
using LinkCategory = std::int32_t;   // 1 society ... 7 sports, 8 any other key
using LinkLanguage = std::int32_t;   // 1 "??", 2 FA, 3 EN, 4 FA_EN, 5 FR, 6 AR, 7 other or none
using LinkMediaType = std::int32_t;  // 1 "??" or plain text, 2 pic, 3 aud, 4 vid, 5 fla, 7 other

constexpr LinkCategory kOtherCategory = 8;
constexpr LinkLanguage kOtherLanguage = 7;
constexpr LinkMediaType kPlainText = 1;
constexpr LinkMediaType kOtherMediaType = 7;

// One link item as the listing-page parser reads it. Texts are the page's bytes
// as read (UTF-8 stays UTF-8). A new or cleared record has every text empty and
// every number 0.
class MQuandelorLink {
public:
    // Empties every text and sets every number and code to 0.
    void Clear();
    // Clears this record, then copies every field of Source into it.
    void Assign(const MQuandelorLink& source);

    std::string ID;  // the text after "link" in the id of the item's votes element
    std::int32_t Votes = 0;
    std::string Title;
    std::string URL;  // the target address the item points to
    std::int32_t Hits = 0;
    LinkLanguage Language = 0;
    LinkMediaType MediaType = 0;
    std::string Description;
    std::string User;  // the submitting member; "?" when the item names none by a link
    LinkCategory Category = 0;
    std::string Permalink;  // site address + permalink path without its leading "/"
    std::int32_t Year = 0;
    std::int32_t Month = 0;
    std::int32_t Day = 0;
    std::string Site;  // host key of URL, as TrimWebAddress leaves it
};

// Each look-up compares the whole key exactly, letter case included. A key
// outside its table gives the fall-back code and one log line at level 1.
LinkCategory StrToCategory(std::string_view key);
LinkLanguage StrToLanguage(std::string_view key);
LinkMediaType StrToMediaType(std::string_view key);
