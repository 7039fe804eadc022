#pragma once
// The game's video format: a short header and the frames as PNG pictures, so videos need no
// codec library. Little-endian:
//   "THVIDEO1"                  8 bytes
//   width, height               u16 each, 1..kMaxVideoSide
//   frames per second           u16, 1..60
//   frame count                 u16, 1..kMaxVideoFrames
//   per frame: byte length u32 (at most kMaxFrameBytes), then a PNG of width x height
// tools/promo/make_video.py writes such files.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/Picture.h"

namespace th {

constexpr int kMaxVideoSide = 1280;
constexpr int kMaxVideoFrames = 3600;
constexpr std::uint32_t kMaxFrameBytes = 4u << 20;

class VideoFile {
public:
    // Reads the header and the frame index; false with the reason when the file is not a video
    // of this format (or breaks its bounds).
    bool Open(const std::string& path, std::string* error);
    int width() const { return width_; }
    int height() const { return height_; }
    int fps() const { return fps_; }
    int frameCount() const { return static_cast<int>(offsets_.size()); }
    double length() const { return fps_ > 0 ? static_cast<double>(frameCount()) / fps_ : 0; }
    // Decodes frame i; false with the reason when it does not decode to the header's size.
    bool ReadFrame(int i, DecodedPicture* out, std::string* error);

private:
    struct Closer {
        void operator()(FILE* f) const {
            if (f) std::fclose(f);
        }
    };
    std::unique_ptr<FILE, Closer> file_;
    int width_ = 0, height_ = 0, fps_ = 0;
    std::vector<std::pair<long, std::uint32_t>> offsets_;  // each frame's place and size
};

}  // namespace th
