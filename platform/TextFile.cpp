#include "TextFile.h"

#include <cerrno>
#include <cstring>

#include "Errors.h"

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

TextFileReader::TextFileReader(const std::string& path) : path_(path), buffer_(kChunk) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) throw EInOutError("Cannot open file \"" + path + "\". " + std::strerror(errno));
}

TextFileReader::~TextFileReader() {
    if (file_) std::fclose(file_);
}

bool TextFileReader::Fill() {
    begin_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (end_ == 0 && std::ferror(file_))
        throw EInOutError("Cannot read file \"" + path_ + "\". " + std::strerror(errno));
    return end_ > 0;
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
