#pragma once

#include <stdexcept>
#include <string>

// The platform's errors. Like the class library they stand in for, each carries
// one message text; callers that catch them show or log that text.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A text that is not a whole number: "'%s' is not a valid integer value".
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that exists but cannot be opened, read or written.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

// A position outside a list: a fault in the calling code, never a user's doing.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// An address that could not be fetched into its file: "Error downloading URL: %s".
class EDownloadError : public Exception {
public:
    using Exception::Exception;
};
