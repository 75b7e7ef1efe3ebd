/*
 * Splits a borrowed text into lines by moving next_ past each LF; the byte-order mark is dropped
 * once, in the constructor.
 */
#include "TextLines.h"

#include "TextFile.h"

TextLines::TextLines(std::string_view text) : text_(WithoutByteOrderMark(text)) {}

std::string_view TextLines::ReadLineInPlace() {
    const std::size_t lf = text_.find('\n', next_);
    const std::size_t end = lf == std::string_view::npos ? text_.size() : lf;
    std::string_view line = text_.substr(next_, end - next_);
    next_ = lf == std::string_view::npos ? text_.size() : lf + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}
