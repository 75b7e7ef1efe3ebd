#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// A UTF-8 byte-order mark: some editors put one before the first line.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Text without the byte-order mark at its start, if it has one.
std::string_view WithoutByteOrderMark(std::string_view text);

// The whole file's bytes. Raises EInOutError, with the system's reason, when the
// file cannot be opened or read.
std::string ReadFileBytes(const std::string& path);

// Reads a text file line by line, as the program's data-file readers do.
// A line ends at LF; a CR right before the LF belongs to the line end. The last
// line needs no line end. A byte-order mark before the first line is skipped.
// Reading past the end gives empty lines.
class TextFileReader {
public:
    // Opens the file for reading; raises EInOutError when it cannot be opened.
    explicit TextFileReader(const std::string& path);
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // True when no byte is left to read.
    bool Eof();

    // The next line without its line end; empty at the end of the file.
    // Raises EInOutError when the file cannot be read.
    std::string ReadLine();
    // The same line as a view, valid until the next read: for readers that
    // only look at each line once.
    std::string_view ReadLineInPlace();

private:
    bool Fill();

    std::string path_;
    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    std::string carry_;  // a line that runs across the end of the buffer
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool started_ = false;  // the first bytes have been read
};
