// The text tools of Utools.
#include <algorithm>
#include <climits>

#include "ULog.h"
#include "Utools.h"
#include "platform/StringList.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"
#include "platform/TextPositions.h"

std::string CopyFromTo(std::string_view text, int from, int to) {
    // Both ends are inclusive, so 3..5 gives a count of 3; the count is widened to 64 bits before
    // subtracting so a large to and a negative from cannot overflow int, then capped at INT_MAX.
    const long long count = static_cast<long long>(to) - from + 1;
    return Copy(text, from, static_cast<int>(std::min<long long>(count, INT_MAX)));
}

std::string CopyFrom(std::string_view text, int from) {
    // The text's size is passed as the inclusive end, so the copy runs from from to the end of the
    // text.
    return CopyFromTo(text, from, static_cast<int>(text.size()));
}

std::string CopyToS(std::string_view text, std::string_view separator, bool quiet) {
    // Pos returns 0 when the separator is absent; a positive p makes Copy take the p-1 characters
    // before it.
    const int p = Pos(separator, text);
    if (p > 0) return Copy(text, 1, p - 1);
    if (!quiet) Log->AddFmt("CopyToS(%s,%s) failed!", {text, separator}, 1);
    return {};
}

std::string CopyTillEndS(std::string_view text, std::string_view separator, bool quiet) {
    const int p = Pos(separator, text);
    // The copy starts just past the separator: for "a=b" and "=", p is 2 and the copy starts at 3,
    // giving "b".
    if (p > 0) return CopyFrom(text, p + static_cast<int>(separator.size()));
    if (!quiet) Log->AddFmt("CopyTillEndS(%s,%s) failed!", {text, separator}, 2);
    return {};
}

bool CutPrefix(std::string_view prefix, std::string_view text, std::string& rest) {
    if (text.starts_with(prefix)) {
        rest = text.substr(prefix.size());
        return true;
    }
    // On failure rest is emptied, so a caller never sees a value from an earlier call; an empty
    // prefix always matches.
    rest.clear();
    return false;
}

bool StartsWith(std::string_view prefix, std::string_view text) {
    return text.starts_with(prefix);
}

bool CutSuffix(std::string_view suffix, std::string_view text, std::string& head) {
    // Unlike CutPrefix, the text must be strictly longer than the suffix, so a text equal to the
    // suffix fails and head is empty.
    if (text.size() > suffix.size() && text.ends_with(suffix)) {
        head = text.substr(0, text.size() - suffix.size());
        return true;
    }
    head.clear();
    return false;
}

void RemoveBlanks(std::string& text) {
    // Blanks are removed everywhere in the text, not only at its ends.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
}

std::string TrimEnds(std::string_view text) {
    auto dropFront = [&text](char c) {
        while (!text.empty() && text.front() == c) text.remove_prefix(1);
    };
    auto dropBack = [&text](char c) {
        while (!text.empty() && text.back() == c) text.remove_suffix(1);
    };
    // Each kind is dropped in one pass, spaces first, so " \b x" keeps the space after the
    // backspace and gives " x".
    dropFront(' ');
    dropFront('\b');
    dropBack(' ');
    dropBack('\b');
    return std::string(text);
}

std::string_view StripControls(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    // The result views the caller's text, which must outlive it.
    return text.substr(begin, end - begin);
}

namespace {

// The search of both line readers. Lines are looked at in place; only the one
// that is returned is copied.
template <class Lines>
FoundLine ReadTillFoundIn(Lines& lines, std::string_view what) {
    FoundLine result;
    std::string_view line;
    // When nothing matches, found stays unset and line is the last line read, or empty if the
    // reader was already at its end.
    while (!lines.Eof()) {
        line = lines.ReadLineInPlace();
        result.pos = Pos(what, line);
        if (result.pos > 0) {
            result.found = true;
            break;
        }
    }
    result.line = line;
    return result;
}

}  // namespace

FoundLine ReadTillFound(TextFileReader& file, std::string_view what) {
    return ReadTillFoundIn(file, what);
}

FoundLine ReadTillFound(TextLines& text, std::string_view what) {
    return ReadTillFoundIn(text, what);
}

std::int32_t unicode2num(std::string_view text) {
    if (text.empty()) return 0;
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    // Each digit takes two bytes, so an odd length (after any minus sign) is refused with 0.
    if (text.size() % 2 != 0) {
        Log->Add(">Error in unicode2num (Length does not match)!", 1);
        return 0;
    }
    // Unsigned arithmetic: a number beyond the 32-bit range wraps around instead
    // of overflowing.
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        if (static_cast<unsigned char>(text[i]) != 219) {
            Log->Add(">Error in unicode2num (219 not found)!", 1);
            return 0;
        }
        // The second byte minus 176 is the digit: pairs (219,177),(219,178) give 1*10+2 = 12.
        value =
            value * 10u + static_cast<std::uint32_t>(static_cast<unsigned char>(text[i + 1]) - 176);
    }
    // The negation is done unsigned and then cast, so it wraps instead of overflowing.
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

void RemoveRepeated(StringList& list) {
    Log->Add("Removing repeated links...", 2);
    if (list.Empty()) return;
    // Sorting puts equal items next to each other, so comparing with the last kept item is enough;
    // the list stays sorted afterwards.
    list.Sort();
    StringList unique;
    unique.Add(list[0]);
    for (int i = 1; i < list.Count(); ++i)
        if (list[i] != unique[unique.Count() - 1]) unique.Add(list[i]);
    list.Assign(unique);
    Log->AddFmt(">%d unique items.", {list.Count()}, 2);
    Log->AddList("Links", list, 2);
}
