/*
 * Keeps the app's files under one data directory held in a file-level string, which Folder joins
 * with a cleaned name. The filesystem calls take an error_code, so a failure comes back as an
 * empty string, false or a shorter list. SetDataDir has to run before Folder for the new directory
 * to count.
 */
#include "platform/web/FileStorage.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace th {
namespace fs = std::filesystem;

namespace {
std::string g_dataDir = ".";
long g_freeOverride = -1;
}  // namespace

void FileStorage::SetDataDir(const std::string& dir) {
    g_dataDir = dir.empty() ? "." : dir;
}
const std::string& FileStorage::persistentDataPath() {
    return g_dataDir;
}

// Works byte by byte, so a two-byte UTF-8 letter becomes "__". For example "../a b.txt" gives
// "_._a_b.txt". Different texts can end up with the same name, as "a b" and "a_b" do.
std::string FileStorage::SafeFileName(const std::string& text, size_t maxLength) {
    std::string out;
    for (unsigned char c : text) {
        bool keep = std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '(' || c == ')';
        char ch = keep && c < 0x80 ? static_cast<char>(c) : '_';
        if (ch == '.' && !out.empty() && out.back() == '.') continue;  // no ".."
        if (ch == '.' && out.empty()) ch = '_';                        // no hidden files
        out += ch;
    }
    if (maxLength < 1) maxLength = 1;
    // The cut takes bytes off the end, so a long name loses its extension first.
    if (out.size() > maxLength) out.resize(maxLength);
    if (out.empty() || out == "." || out == "..") out = "_";
    return out;
}

std::string FileStorage::Folder(const std::string& name) {
    fs::path p = fs::path(g_dataDir) / SafeFileName(name);
    std::error_code ec;
    fs::create_directories(p, ec);
    // The folder is tested itself because create_directories also returns false when it was there
    // already.
    return fs::is_directory(p, ec) ? p.string() : std::string();
}

long FileStorage::FreeSpaceMB(const std::string& path) {
    if (g_freeOverride >= 0) return g_freeOverride;
    struct statvfs st {};
    if (statvfs(path.c_str(), &st) != 0) return -1;
    // Widened before multiplying so that a large disk does not overflow a 32-bit type; the
    // division rounds down.
    return static_cast<long>(static_cast<unsigned long long>(st.f_bavail) * st.f_frsize /
                             (1024ull * 1024ull));
}

void FileStorage::OverrideFreeSpaceMB(long mb) {
    g_freeOverride = mb < 0 ? -1 : mb;
}

std::vector<std::string> FileStorage::List(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(it->path().filename().string());
    // Directory order is unspecified; sorting by byte value puts "B" before "a".
    std::sort(out.begin(), out.end());
    return out;
}

bool FileStorage::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileStorage::Remove(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

}  // namespace th
