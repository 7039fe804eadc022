/*
 * Opens, reads and appends to files through POSIX descriptors, turning down whatever is not a
 * regular file. Both whole-file helpers go through the same open check, retry calls interrupted by
 * a signal and close the descriptor on every path.
 */
#include "platform/engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace th {

int OpenRegularFile(const std::string& path, int flags, std::string* error) {
    // Non-blocking for the open only: opening a FIFO would otherwise wait for its other end.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    // Saved at once, because the stat call below can overwrite errno.
    const int openError = errno;
    struct stat st {};
    if (fd < 0) {
        // A FIFO without a reader refuses a writer (ENXIO): say what the path is.
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            *error = path + " is not a regular file";
        else
            *error = path + ": " + std::strerror(openError);
        errno = openError;
        return -1;
    }
    // Checks the descriptor, not the path, so the answer is about the file that was opened. A
    // folder opened for reading is caught here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = path + " is not a regular file";
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool ReadRegularFile(const std::string& path, std::string* bytes, std::string* error) {
    const int fd = OpenRegularFile(path, O_RDONLY, error);
    if (fd < 0) return false;
    // Cleared only after a successful open; a later read error leaves the bytes read so far.
    bytes->clear();
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            *error = path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        bytes->append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool AppendToRegularFile(const std::string& path, const std::string& text, std::string* error) {
    const int fd = OpenRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, error);
    if (fd < 0) return false;
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or the loop could spin without progress.
        if (n <= 0) {
            *error = path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        // A write may take only part of the text, so the rest goes in the next round. After a
        // failure, the parts already written stay in the file.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ::close(fd);
    return true;
}

}  // namespace th
