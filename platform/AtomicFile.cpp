#include "AtomicFile.h"

#include <QFile>
#include <QSaveFile>

#include "Errors.h"

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;
}

QString PathToQString(const std::string& path) {
    return QFile::decodeName(QByteArray::fromRawData(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathFromQString(const QString& path) { return QFile::encodeName(path).toStdString(); }

AtomicFileWriter::AtomicFileWriter(const std::string& path)
    : path_(path), file_(std::make_unique<QSaveFile>(PathToQString(path))) {
    if (!file_->open(QIODevice::WriteOnly)) Fail("create");
    buffer_.reserve(kBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() = default;

void AtomicFileWriter::Fail(const char* what) const {
    throw EInOutError("Cannot " + std::string(what) + " file \"" + path_ + "\". " +
                      file_->errorString().toStdString());
}

void AtomicFileWriter::Write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBufferSize) Flush();
    if (bytes.size() >= kBufferSize) {
        if (file_->write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
            Fail("write");
        return;
    }
    buffer_ += bytes;
}

void AtomicFileWriter::Flush() {
    if (buffer_.empty()) return;
    if (file_->write(buffer_.data(), static_cast<qint64>(buffer_.size())) != static_cast<qint64>(buffer_.size()))
        Fail("write");
    buffer_.clear();
}

void AtomicFileWriter::Commit() {
    Flush();
    // QSaveFile holds small writes in a buffer of its own and empties it while
    // committing, where a failed write goes unnoticed: the cut file would
    // replace the target. Emptied here, the failure is seen and nothing replaced.
    if (!file_->flush()) Fail("write");
    if (!file_->commit()) Fail("write");
}

void WriteFileAtomic(const std::string& path, std::string_view content) {
    AtomicFileWriter file(path);
    file.Write(content);
    file.Commit();
}
