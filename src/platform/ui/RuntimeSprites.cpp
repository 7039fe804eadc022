/*
 * Keeps the pictures in one process-wide map, built on first use.
 */
#include "platform/ui/RuntimeSprites.h"

#include <map>

namespace th {
namespace {
std::map<std::string, RuntimeSprite>& Table() {
    static std::map<std::string, RuntimeSprite> t;
    return t;
}
std::uint64_t g_version = 0;
}  // namespace

void RuntimeSprites::Put(const std::string& name, int width, int height,
                         std::vector<std::uint8_t> rgba) {
    RuntimeSprite& s = Table()[name];
    s.width = width;
    s.height = height;
    s.rgba = std::move(rgba);
    // The counter is shared by all names and survives Remove and Clear, so a name put again later
    // does not repeat an earlier version.
    s.version = ++g_version;
}

const RuntimeSprite* RuntimeSprites::Find(const std::string& name) {
    auto it = Table().find(name);
    // Points into the map itself, so it holds only until this name is removed or the table
    // cleared.
    return it == Table().end() ? nullptr : &it->second;
}

void RuntimeSprites::Remove(const std::string& name) {
    Table().erase(name);
}

void RuntimeSprites::Clear() {
    Table().clear();
}

size_t RuntimeSprites::count() {
    return Table().size();
}

}  // namespace th
