#pragma once
// The app's own files under the data folder (the persistent data path): folders made on
// demand, names made safe, free space.
#include <string>
#include <vector>

namespace th {

class FileStorage {
public:
    // The data folder (the app sets it at start; tests point it at a temporary folder).
    static void SetDataDir(const std::string& dir);
    static const std::string& persistentDataPath();

    // A file name made from any text: letters, digits and "-_.()" kept, every other character
    // (separators, control characters, spaces, quotes) becomes '_', runs of dots become one,
    // no leading dot, at most `maxLength` bytes; never empty, never "." or "..".
    static std::string SafeFileName(const std::string& text, size_t maxLength = 96);
    // The folder `name` (one safe name) under the data folder, made when missing; "" when it
    // cannot be made.
    static std::string Folder(const std::string& name);
    // Free space in MB where `path` lies (-1 when it cannot be told).
    static long FreeSpaceMB(const std::string& path);
    static void OverrideFreeSpaceMB(long mb);  // < 0 clears the override (tests)
    // The regular files directly inside `folder`, by name.
    static std::vector<std::string> List(const std::string& folder);
    static bool Exists(const std::string& path);
    static bool Remove(const std::string& path);
};

}  // namespace th
