#pragma once
// One game at a time on a data folder: a running game, and an import, hold an exclusive lock on
// "<folder>/trailhead.lock". The kernel drops the lock when the process ends, however it ends,
// so a game that crashed never blocks the next start. (Export needs no lock: it reads a snapshot.)
#include <memory>
#include <string>

namespace th {

class FolderLock {
public:
    // The lock file's name inside the data folder.
    static constexpr const char* kFileName = "trailhead.lock";

    // Takes the lock, or gives nothing with `error` saying who holds it. Where no lock file can
    // be made or opened (a read-only folder without one, no folder at all) the lock holds
    // nothing: no save can be written there either until the folder changes.
    static std::unique_ptr<FolderLock> Take(const std::string& folder, std::string* error);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace th
