#pragma once
// How the game window opens.
#include <string>

namespace th {

struct WindowConfig {
    std::string title = "Trailhead";
    int width = 1280, height = 720;  // window size in screen points
    bool fullscreen = false;         // borderless, at the desktop's resolution
    bool vsync = true;
    int msaaSamples = 4;  // 0 for none; falls back to none when unavailable
    // SDL picks its "offscreen" driver when there is no display; that window exists but nobody
    // sees it, so it only counts as a window when asked for, here or with
    // SDL_VIDEODRIVER=offscreen (tests, screenshots on a server).
    bool allowOffscreen = false;
};

}  // namespace th
