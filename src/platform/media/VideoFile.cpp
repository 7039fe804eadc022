/*
 * Indexes a video file once and then decodes its frames in any order. Open checks the header, then
 * hops from one length field to the next, noting where each frame's bytes start; ReadFrame seeks
 * to a noted place and hands the bytes to DecodePicture. The file stays open between calls, and
 * both methods move its one read position.
 */
#include "platform/media/VideoFile.h"

#include <cstring>

namespace th {
namespace {

// Built byte by byte, so the result does not depend on the host's byte order: bytes 0x00 0x05 give
// 5 * 256 = 1280.
bool ReadU16(FILE* f, int* v) {
    unsigned char b[2];
    if (std::fread(b, 1, 2, f) != 2) return false;
    *v = b[0] | (b[1] << 8);
    return true;
}

bool ReadU32(FILE* f, std::uint32_t* v) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    *v = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return true;
}

}  // namespace

bool VideoFile::Open(const std::string& path, std::string* error) {
    offsets_.clear();
    file_.reset(std::fopen(path.c_str(), "rb"));
    FILE* f = file_.get();
    if (!f) {
        *error = "cannot be read";
        return false;
    }
    char magic[8];
    int frames = 0;
    if (std::fread(magic, 1, 8, f) != 8 || std::memcmp(magic, "THVIDEO1", 8) != 0) {
        *error = "not a video of a format the game plays";
        return false;
    }
    // The || chain runs left to right, so the reads follow the file's field order and stop at the
    // first failure.
    if (!ReadU16(f, &width_) || !ReadU16(f, &height_) || !ReadU16(f, &fps_) ||
        !ReadU16(f, &frames) || width_ < 1 || height_ < 1 || width_ > kMaxVideoSide ||
        height_ > kMaxVideoSide || fps_ < 1 || fps_ > 60 || frames < 1 ||
        frames > kMaxVideoFrames) {
        *error = "video header out of bounds";
        return false;
    }
    for (int i = 0; i < frames; ++i) {
        std::uint32_t len = 0;
        if (!ReadU32(f, &len) || len == 0 || len > kMaxFrameBytes) {
            *error = "frame " + std::to_string(i) + " is cut short or too big";
            return false;
        }
        // Offsets point past the length field: with a 16-byte header, the first frame's data
        // begins at 20.
        long at = std::ftell(f);
        if (at < 0 || std::fseek(f, static_cast<long>(len), SEEK_CUR) != 0) {
            *error = "frame " + std::to_string(i) + " is cut short";
            return false;
        }
        offsets_.push_back({at, len});
    }
    // The last frame must be all there.
    std::fseek(f, 0, SEEK_END);
    // Seeking beyond the end can succeed, so the loop notices a cut frame only when the next
    // length cannot be read, and the last frame has no next.
    if (std::ftell(f) < offsets_.back().first + static_cast<long>(offsets_.back().second)) {
        *error = "the last frame is cut short";
        offsets_.clear();
        return false;
    }
    return true;
}

bool VideoFile::ReadFrame(int i, DecodedPicture* out, std::string* error) {
    if (!file_ || i < 0 || i >= frameCount()) {
        *error = "no frame " + std::to_string(i);
        return false;
    }
    auto [at, len] = offsets_[static_cast<size_t>(i)];
    std::string bytes(len, '\0');
    if (std::fseek(file_.get(), at, SEEK_SET) != 0 ||
        std::fread(bytes.data(), 1, len, file_.get()) != len) {
        *error = "frame " + std::to_string(i) + " cannot be read";
        return false;
    }
    if (!DecodePicture(bytes, kMaxVideoSide, out, error)) return false;
    // By now *out holds the odd-sized picture, so callers must go by the return value.
    if (out->width != width_ || out->height != height_) {
        *error = "frame " + std::to_string(i) + " is not " + std::to_string(width_) + "x" +
                 std::to_string(height_);
        return false;
    }
    return true;
}

}  // namespace th
