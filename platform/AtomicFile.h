#pragma once

#include <memory>
#include <string>
#include <string_view>

class QSaveFile;
class QString;
class ScratchFile;

// What a file written whole must survive.
enum class Durability {
    // Commit returns only once the bytes are on the disk, so that even a power
    // cut leaves the new file or the old one: every save of the user's data
    // (settings, lists, history, logs, window positions).
    Synced,
    // Commit does not wait for the disk: for scratch files that the program
    // makes again (downloaded pages and their offline copies). The file is
    // still replaced whole or not at all; only a power cut may lose it.
    Scratch,
};

// Replaces a whole file or leaves it as it was. The bytes go to a temporary
// file in the same folder, which Commit renames over the target (syncing it to
// disk first unless it is scratch), so a crash or a full disk never leaves half
// a file. A writer that is destroyed without Commit discards what it wrote.
// Failures raise EInOutError.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path, Durability durability = Durability::Synced);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::string_view bytes);
    void Commit();

private:
    void Flush();
    void WriteOut(std::string_view bytes);
    // Reason: the errno of the failing call, or 0 when it set none.
    [[noreturn]] void Fail(const char* what, int reason) const;

    std::string path_;
    std::unique_ptr<QSaveFile> file_;       // Synced
    std::unique_ptr<ScratchFile> scratch_;  // Scratch
    std::string buffer_;
};

// Removes what scratch writes to Target left behind when their process was
// killed: the ordinary files "<Target>.<six letters or digits>" beside it that
// no running writer holds. Never fails; what cannot be removed stays.
void RemoveScratchLeftovers(const std::string& target);

// The whole file at Path becomes Content, atomically as above.
void WriteFileAtomic(const std::string& path, std::string_view content,
                     Durability durability = Durability::Synced);

// Converts a path held as bytes to the form Qt's file classes take.
QString PathToQString(const std::string& path);
