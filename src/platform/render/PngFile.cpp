/*
 * Moves pictures between PNG files and PixelImage memory through stb_image and stb_image_write.
 * Reading checks the path, lets the library decode and copies the pixels into the caller's
 * picture; writing checks the picture and the path, drops alpha and encodes. Failures come back as
 * false, with a message naming the path where the caller passes an error string.
 */
#include "platform/render/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace th {

bool ReadPng(const std::string& path, PixelImage* out, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        *error = path + ": no such file";
        return false;
    }
    int w = 0, h = 0, n = 0;
    // The 4 makes the library deliver RGBA whatever the file holds, so the copy below counts 4
    // bytes per pixel and not n.
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(path.c_str(), &w, &h, &n, 4),
                                                   stbi_image_free);
    if (!data) {
        const char* why = stbi_failure_reason();
        *error = path + ": not a PNG picture (" + (why ? why : "unreadable") + ")";
        return false;
    }
    // The picture changes only once decoding has succeeded; a failed read leaves the caller's old
    // contents.
    out->width = w;
    out->height = h;
    out->rgba.assign(data.get(), data.get() + static_cast<size_t>(w) * h * 4);
    return true;
}

bool ReadPngSize(const std::string& path, int* width, int* height) {
    if (std::error_code ec; !std::filesystem::is_regular_file(path, ec)) return false;
    int n = 0;
    return stbi_info(path.c_str(), width, height, &n) != 0;
}

bool WritePng(const std::string& path, const PixelImage& image, std::string* error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
        *error = path + ": empty picture";
        return false;
    }
    // Written only over a regular file: a FIFO would be waited on.
    if (std::error_code ec; std::filesystem::exists(std::filesystem::symlink_status(path, ec)) &&
                            !std::filesystem::is_regular_file(path, ec)) {
        *error = path + " is not a regular file";
        return false;
    }
    std::vector<unsigned char> rgb(static_cast<size_t>(image.width) * image.height * 3);
    for (size_t i = 0, n = static_cast<size_t>(image.width) * image.height; i < n; ++i)
        std::memcpy(&rgb[i * 3], &image.rgba[i * 4], 3);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 3, rgb.data(), image.width * 3)) {
        *error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace th
