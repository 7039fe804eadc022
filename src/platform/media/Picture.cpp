/*
 * Decodes an in-memory picture through stb_image in two passes: the header alone settles whether
 * the size is acceptable, then the pixels are decoded and copied out. *out is written only on
 * success.
 */
#include "platform/media/Picture.h"

#include <stb_image.h>

#include <memory>

namespace th {

bool DecodePicture(const std::string& bytes, int maxSide, DecodedPicture* out, std::string* error) {
    // stb_image takes the length as an int, so anything above 0x7fffffff would not survive the
    // cast below.
    if (bytes.empty() || bytes.size() > 0x7fffffff) {
        *error = "no picture data";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &n)) {
        *error = "not a PNG or JPEG picture";
        return false;
    }
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        *error = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " is larger than " +
                 std::to_string(maxSide) + " a side";
        return false;
    }
    // The final 4 forces four channels whatever the file holds; n merely reports the file's own
    // count.
    std::unique_ptr<stbi_uc, void (*)(void*)> px(stbi_load_from_memory(data, len, &w, &h, &n, 4),
                                                 stbi_image_free);
    if (!px) {
        const char* why = stbi_failure_reason();
        *error = std::string("picture cannot be decoded (") + (why ? why : "unreadable") + ")";
        return false;
    }
    out->width = w;
    out->height = h;
    // Widening w first makes the whole product size_t arithmetic, not int.
    out->rgba.assign(px.get(), px.get() + static_cast<size_t>(w) * h * 4);
    return true;
}

}  // namespace th
