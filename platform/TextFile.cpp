/*
 * ReadFileBytes takes a whole file at once, while TextFileReader pulls a 64 KiB buffer at a time
 * and hands out lines as views into that buffer or, for a line split across refills, into carry_.
 * Both raise EInOutError through Fail, whose message uses the current errno.
 */
#include "TextFile.h"

#include <cerrno>
#include <cstring>

#include "Errors.h"

namespace {

constexpr std::size_t kChunk = 64 * 1024;

[[noreturn]] void Fail(const char* what, const std::string& path) {
    throw EInOutError("Cannot " + std::string(what) + " file \"" + path + "\". " +
                      std::strerror(errno));
}

}  // namespace

std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

std::string ReadFileBytes(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) Fail("open", path);
    std::string content;
    std::vector<char> chunk(4 * kChunk);
    std::size_t read = 0;
    while ((read = std::fread(chunk.data(), 1, chunk.size(), file)) > 0)
        content.append(chunk.data(), read);
    const bool failed = std::ferror(file);
    // errno is saved before fclose, which may change it, so the raised message gives the read's
    // own reason.
    const int reason = errno;
    std::fclose(file);
    if (failed) {
        errno = reason;
        Fail("read", path);
    }
    return content;
}

TextFileReader::TextFileReader(const std::string& path) : path_(path), buffer_(kChunk) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) Fail("open", path);
}

TextFileReader::~TextFileReader() {
    if (file_) std::fclose(file_);
}

bool TextFileReader::Fill() {
    begin_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (end_ == 0 && std::ferror(file_)) Fail("read", path_);
    if (!started_) {
        started_ = true;
        const std::string_view first(buffer_.data(), end_);
        // begin_ becomes 3 when the first fill starts with the mark, and 0 otherwise; only the
        // first fill is checked, since started_ is set here.
        begin_ = first.size() - WithoutByteOrderMark(first).size();
        if (begin_ > 0 && begin_ == end_) return Fill();  // nothing but the mark so far
    }
    return end_ > begin_;
}

bool TextFileReader::Eof() {
    return begin_ == end_ && !Fill();
}

std::string TextFileReader::ReadLine() {
    return std::string(ReadLineInPlace());
}

std::string_view TextFileReader::ReadLineInPlace() {
    auto withoutCr = [](std::string_view line) {
        return (!line.empty() && line.back() == '\r') ? line.substr(0, line.size() - 1) : line;
    };
    // Clearing carry_ ends the life of the view returned last time. A line that reaches the
    // buffer's end is gathered across fills: ab, then c\n, gives abc.
    carry_.clear();
    while (begin_ < end_ || Fill()) {
        const char* start = buffer_.data() + begin_;
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
        if (lf) {
            begin_ += static_cast<std::size_t>(lf - start) + 1;
            if (carry_.empty()) return withoutCr({start, lf});
            carry_.append(start, lf);
            return withoutCr(carry_);
        }
        carry_.append(start, end_ - begin_);
        begin_ = end_;
    }
    return withoutCr(carry_);
}
