#include "AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <utility>

#include "Errors.h"

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;
}

// A scratch file's temporary file beside its target. QSaveFile cannot be told
// to skip its sync, so scratch files have this writer of their own.
class ScratchFile {
public:
    // Creates the temporary file with the rights any new file gets (the umask).
    explicit ScratchFile(const std::string& path) : path_(path) {
        static constexpr char kLetters[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            temporary_ = path + ".";
            for (int i = 0; i < 6; ++i)
                temporary_ += kLetters[QRandomGenerator::global()->bounded(62)];
            fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0 || errno != EEXIST) break;
        }
        if (fd_ < 0) Remember();
        created_ = fd_ >= 0;
    }

    // A file not committed is removed; the target stays as it was.
    ~ScratchFile() {
        if (fd_ >= 0) ::close(fd_);
        if (created_) ::unlink(temporary_.c_str());
    }

    bool Created() const { return created_; }

    bool Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) continue;
                return Remember();
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    bool Commit() {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 || ::rename(temporary_.c_str(), path_.c_str()) != 0) return Remember();
        created_ = false;
        return true;
    }

    const std::string& ErrorString() const { return error_; }

private:
    bool Remember() {
        error_ = std::strerror(errno);
        return false;
    }

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    bool created_ = false;  // the temporary file is there, not yet renamed
    std::string error_;
};

QString PathToQString(const std::string& path) {
    return QFile::decodeName(
        QByteArray::fromRawData(path.data(), static_cast<qsizetype>(path.size())));
}

AtomicFileWriter::AtomicFileWriter(const std::string& path, Durability durability) : path_(path) {
    if (durability == Durability::Scratch) {
        scratch_ = std::make_unique<ScratchFile>(path);
        if (!scratch_->Created()) Fail("create");
    } else {
        file_ = std::make_unique<QSaveFile>(PathToQString(path));
        if (!file_->open(QIODevice::WriteOnly)) Fail("create");
    }
    buffer_.reserve(kBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() = default;

void AtomicFileWriter::Fail(const char* what) const {
    const std::string reason = file_ ? file_->errorString().toStdString() : scratch_->ErrorString();
    throw EInOutError("Cannot " + std::string(what) + " file \"" + path_ + "\". " + reason);
}

void AtomicFileWriter::WriteOut(std::string_view bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    const bool written = file_ ? file_->write(bytes.data(), size) == size : scratch_->Write(bytes);
    if (!written) Fail("write");
}

void AtomicFileWriter::Write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBufferSize) Flush();
    if (bytes.size() >= kBufferSize) {
        WriteOut(bytes);
        return;
    }
    buffer_ += bytes;
}

void AtomicFileWriter::Flush() {
    if (buffer_.empty()) return;
    WriteOut(buffer_);
    buffer_.clear();
}

void AtomicFileWriter::Commit() {
    Flush();
    if (scratch_) {
        if (!scratch_->Commit()) Fail("write");
        return;
    }
    // QSaveFile holds small writes in a buffer of its own and empties it while
    // committing, where a failed write goes unnoticed: the cut file would
    // replace the target. Emptied here, the failure is seen and nothing replaced.
    if (!file_->flush()) Fail("write");
    if (!file_->commit()) Fail("write");
}

void WriteFileAtomic(const std::string& path, std::string_view content, Durability durability) {
    AtomicFileWriter file(path, durability);
    file.Write(content);
    file.Commit();
}
