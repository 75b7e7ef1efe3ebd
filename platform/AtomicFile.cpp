#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "Errors.h"

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;
// A scratch file's temporary file is its target's name, ".", and this many of
// kNameLetters.
constexpr int kTemporarySuffix = 6;
constexpr std::string_view kNameLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

}  // namespace

// A scratch file's temporary file beside its target. QSaveFile cannot be told
// to skip its sync, so scratch files have this writer of their own.
class ScratchFile {
public:
    // Creates the temporary file with the rights any new file gets (the umask).
    // The writer holds a lock on it while it lives, so that a start that
    // clears away the leftovers of killed writers leaves this one alone.
    explicit ScratchFile(const std::string& path) : path_(path) {
        const auto letters = static_cast<int>(kNameLetters.size());
        for (int attempt = 0; attempt < 100; ++attempt) {
            temporary_ = path + ".";
            for (int i = 0; i < kTemporarySuffix; ++i)
                temporary_ += kNameLetters[QRandomGenerator::global()->bounded(letters)];
            fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0 || errno != EEXIST) break;
        }
        if (fd_ < 0) Remember();
        created_ = fd_ >= 0;
        if (created_) ::flock(fd_, LOCK_EX | LOCK_NB);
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

    // The errno of the call that failed.
    int Reason() const { return reason_; }

private:
    bool Remember() {
        reason_ = errno;
        return false;
    }

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    bool created_ = false;  // the temporary file is there, not yet renamed
    int reason_ = 0;
};

QString PathToQString(const std::string& path) {
    return QFile::decodeName(
        QByteArray::fromRawData(path.data(), static_cast<qsizetype>(path.size())));
}

AtomicFileWriter::AtomicFileWriter(const std::string& path, Durability durability) : path_(path) {
    if (durability == Durability::Scratch) {
        scratch_ = std::make_unique<ScratchFile>(path);
        if (!scratch_->Created()) Fail("create", scratch_->Reason());
    } else {
        file_ = std::make_unique<QSaveFile>(PathToQString(path));
        errno = 0;
        if (!file_->open(QIODevice::WriteOnly)) Fail("create", errno);
    }
    buffer_.reserve(kBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() = default;

void AtomicFileWriter::Fail(const char* what, int reason) const {
    // Qt names a failed write of a full disk or of the file-size limit "Unknown
    // error"; the system's own reason tells the user what to mend.
    const std::string text = reason != 0 ? std::strerror(reason)
                             : file_     ? file_->errorString().toStdString()
                                         : std::string("Unknown error");
    throw EInOutError("Cannot " + std::string(what) + " file \"" + path_ + "\". " + text);
}

void AtomicFileWriter::WriteOut(std::string_view bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    errno = 0;
    const bool written = file_ ? file_->write(bytes.data(), size) == size : scratch_->Write(bytes);
    if (!written) Fail("write", file_ ? errno : scratch_->Reason());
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
        if (!scratch_->Commit()) Fail("write", scratch_->Reason());
        return;
    }
    // QSaveFile holds small writes in a buffer of its own and empties it while
    // committing, where a failed write goes unnoticed: the cut file would
    // replace the target. Emptied here, the failure is seen and nothing replaced.
    errno = 0;
    if (!file_->flush()) Fail("write", errno);
    errno = 0;
    if (!file_->commit()) Fail("write", errno);
}

namespace {

// Whether Name is Target's name followed by "." and a temporary file's suffix.
bool IsTemporaryName(std::string_view name, std::string_view target) {
    if (name.size() != target.size() + 1 + kTemporarySuffix || !name.starts_with(target) ||
        name[target.size()] != '.')
        return false;
    const std::string_view suffix = name.substr(target.size() + 1);
    return suffix.find_first_not_of(kNameLetters) == std::string_view::npos;
}

// Removes Path when it is an ordinary file that no live writer locks. A killed
// writer's lock went with its process.
void RemoveWhenAbandoned(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.c_str());
    ::close(fd);
}

}  // namespace

void RemoveScratchLeftovers(const std::string& target) {
    const std::filesystem::path targetPath(target);
    const std::string targetName = targetPath.filename().string();
    std::filesystem::path folder = targetPath.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    std::vector<std::string> leftovers;
    for (std::filesystem::directory_iterator entries(folder, error), end; !error && entries != end;
         entries.increment(error))
        if (IsTemporaryName(entries->path().filename().string(), targetName))
            leftovers.push_back(entries->path().string());
    for (const std::string& leftover : leftovers) RemoveWhenAbandoned(leftover);
}

void WriteFileAtomic(const std::string& path, std::string_view content, Durability durability) {
    AtomicFileWriter file(path, durability);
    file.Write(content);
    file.Commit();
}
