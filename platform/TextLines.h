#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reads a text in memory line by line, by the rules of TextFileReader: a line
// ends at LF, a CR right before the LF belongs to the line end, the last line
// needs no line end, a byte-order mark before the first line is skipped, and
// reading past the end gives empty lines. The text must outlive the reader;
// nothing is copied.
class TextLines {
public:
    explicit TextLines(std::string_view text);

    // True when no byte is left to read.
    bool Eof() const { return next_ == text_.size(); }

    // The next line without its line end; empty at the end of the text.
    std::string ReadLine() { return std::string(ReadLineInPlace()); }
    // The same line as a view into the text.
    std::string_view ReadLineInPlace();

private:
    std::string_view text_;
    std::size_t next_ = 0;
};
