#pragma once
// Pictures from bytes in memory (PNG or JPEG), as 8-bit RGBA, top row first. Safe on any
// thread: downloads decode on the web worker.
#include <cstdint>
#include <string>
#include <vector>

namespace th {

struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Decodes `bytes`; a picture wider or taller than `maxSide` is refused from its header, before
// any pixel is made. False with the reason in *error.
bool DecodePicture(const std::string& bytes, int maxSide, DecodedPicture* out, std::string* error);

}  // namespace th
