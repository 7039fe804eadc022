#pragma once
// The game reads and writes regular files only. A FIFO, a device or a folder where a file is
// expected is refused at once with a reason, never opened in a way that waits on it.
#include <string>

namespace th {

// Opens `path` with open(2) `flags` (O_CREAT makes it with mode 0644) when it is a regular file,
// or when O_CREAT makes it one. Returns the descriptor (close-on-exec, blocking as usual), or -1
// with `error` set to "<path> is not a regular file" (errno EINVAL) or "<path>: <system reason>"
// (errno as open(2) left it).
int OpenRegularFile(const std::string& path, int flags, std::string* error);

// The whole content of the regular file at `path`.
bool ReadRegularFile(const std::string& path, std::string* bytes, std::string* error);

// Appends `text` to the regular file at `path`, making it when absent.
bool AppendToRegularFile(const std::string& path, const std::string& text, std::string* error);

}  // namespace th
