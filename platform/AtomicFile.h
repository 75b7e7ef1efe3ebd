#pragma once

#include <memory>
#include <string>
#include <string_view>

class QSaveFile;
class QString;

// Replaces a whole file or leaves it as it was. The bytes go to a temporary
// file in the same folder, which Commit syncs to disk and renames over the
// target, so a crash or a full disk never leaves half a file. A writer that is
// destroyed without Commit discards what it wrote. Failures raise EInOutError.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::string_view bytes);
    void Commit();

private:
    void Flush();
    [[noreturn]] void Fail(const char* what) const;

    std::string path_;
    std::unique_ptr<QSaveFile> file_;
    std::string buffer_;
};

// The whole file at Path becomes Content, atomically as above.
void WriteFileAtomic(const std::string& path, std::string_view content);

// Converts a path held as bytes to the form Qt's file classes take, and back.
QString PathToQString(const std::string& path);
std::string PathFromQString(const QString& path);
