#pragma once
// Reading and writing PNG files (stb_image / stb_image_write).
#include <string>

#include "platform/render/PixelImage.h"

namespace th {

// Loads any PNG as RGBA; false with the reason in *error.
bool ReadPng(const std::string& path, PixelImage* out, std::string* error);
// The size of a picture from its header alone; false when it cannot be read.
bool ReadPngSize(const std::string& path, int* width, int* height);
// Writes the picture as an RGB PNG (alpha dropped: screenshots are opaque).
bool WritePng(const std::string& path, const PixelImage& image, std::string* error);

}  // namespace th
