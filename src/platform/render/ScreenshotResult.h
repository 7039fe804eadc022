#pragma once
// The outcome of the last screenshot the render module took.
#include <string>

namespace th {

struct ScreenshotResult {
    std::string path;
    bool ok = false;
    std::string error;  // why not, when !ok
    int width = 0, height = 0;
    long frame = 0;  // Time::frameCount() of the frame it shows; 0 before the first
};

}  // namespace th
