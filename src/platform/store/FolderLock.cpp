/*
 * Guards a data folder with a non-blocking flock on a file inside it. Take returns a holder of the
 * locked descriptor, an empty holder when the file cannot be opened for want of a folder or
 * permission, or null with an error; closing the descriptor in the destructor releases the lock.
 */
#include "platform/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/engine/Files.h"

namespace th {

std::unique_ptr<FolderLock> FolderLock::Take(const std::string& folder, std::string* error) {
    const std::string path = folder + "/" + kFileName;
    std::string why;
    int fd = OpenRegularFile(path, O_RDWR | O_CREAT, &why);
    bool writable = fd >= 0;
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM))
        fd = OpenRegularFile(path, O_RDONLY, &why);  // a read-only folder with a lock file
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR || errno == EROFS || errno == EACCES ||
            errno == EPERM)
            return std::unique_ptr<FolderLock>(new FolderLock(-1));
        *error = "cannot take the lock " + path + ": " + why;
        return nullptr;
    }
    // LOCK_NB makes a taken lock fail at once instead of waiting for the other game to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        std::string holder;
        char buf[32] = {};
        if (::pread(fd, buf, sizeof buf - 1, 0) > 0) holder = std::string(buf);
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' '))
            holder.pop_back();
        ::close(fd);
        *error = "another game is running on " + folder +
                 (holder.empty() ? "" : " (process " + holder + ")") + "; close it first";
        return nullptr;
    }
    // Emptied first so a shorter id leaves no old digits: "99" written over "12345" would
    // otherwise keep "45" on a second line.
    if (writable && ::ftruncate(fd, 0) == 0) {
        // Who holds it, for the message a second game gives; nothing else reads it.
        const std::string pid = std::to_string(::getpid()) + "\n";
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace th
