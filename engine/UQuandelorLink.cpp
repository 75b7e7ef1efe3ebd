/*
 * Record reset and copy work by whole-value assignment. Three fixed tables turn an item's
 * category, language and media key texts into codes through one shared linear look-up, with each
 * table giving its own fall-back code and complaint text.
 */
#include "UQuandelorLink.h"

#include <array>
#include <string_view>
#include <utility>

#include "toolbox/ULog.h"

void MQuandelorLink::Clear() {
    *this = MQuandelorLink();
}

// Every field is a value, so a copy leaves nothing of the old record behind.
void MQuandelorLink::Assign(const MQuandelorLink& source) {
    *this = source;
}

namespace {

// Walks the table front to back and returns the code of the first entry whose text equals Key as a
// whole. "FA_EN" therefore gives 4, never 2 for its "FA" prefix.
template <std::size_t N>
std::int32_t LookUp(const std::array<std::pair<std::string_view, std::int32_t>, N>& table,
                    std::string_view key, std::int32_t fallBack, std::string_view complaint) {
    for (const auto& [text, code] : table)
        if (key == text) return code;
    Log->Add(complaint, 1);
    return fallBack;
}

// The tables are tested in this order; the media codes do not follow it.
constexpr std::array<std::pair<std::string_view, std::int32_t>, 7> kCategories{{
    {"society", 1},
    {"economy", 2},
    {"funny", 3},
    {"politics", 4},
    {"culture", 5},
    {"science", 6},
    {"sports", 7},
}};
constexpr std::array<std::pair<std::string_view, std::int32_t>, 6> kLanguages{{
    {"??", 1},
    {"FA", 2},
    {"EN", 3},
    {"FA_EN", 4},
    {"FR", 5},
    {"AR", 6},
}};
constexpr std::array<std::pair<std::string_view, std::int32_t>, 5> kMediaTypes{{
    {"??", 1},
    {"pic", 2},
    {"vid", 4},
    {"aud", 3},
    {"fla", 5},
}};

}  // namespace

LinkCategory StrToCategory(std::string_view key) {
    return LookUp(kCategories, key, kOtherCategory, "!!!Unknown Category!!!");
}

LinkLanguage StrToLanguage(std::string_view key) {
    return LookUp(kLanguages, key, kOtherLanguage, "!!!Unknown Language!!!");
}

LinkMediaType StrToMediaType(std::string_view key) {
    return LookUp(kMediaTypes, key, kOtherMediaType, "!!!Unknown Type!!!");
}
