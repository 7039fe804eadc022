// A level played in the window is heard: the window opens the sound device (here SDL's "disk"
// driver, whose file is the mixed output). The menu's sound switch stored off keeps the whole
// run silent from the start; --no-sound opens no device at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/RunGame.h"

namespace th {
namespace {

using test::RunGame;
using test::TempDir;

struct WindowSoundCase {
    const char* name;
    const char* before;  // a headless run on the same saved game first, or null
    const char* args;
    bool device;
    bool heard;
};

class WindowSound : public ::testing::TestWithParam<WindowSoundCase> {};

TEST_P(WindowSound, ALevelPlayedInTheWindow) {
    const WindowSoundCase& c = GetParam();
    TempDir dir("window_sound");
    if (c.before) {
        ASSERT_EQ(RunGame(c.before, dir.str()).status, 0);
    }
    std::string raw = dir.str() + "/mixed.raw";
    // The level's music, its surroundings and the idling engine from the start, then a line.
    auto r = RunGame(c.device ? "draw every 4\n"
                                "set GameManager.ModeSelected 0\n"
                                "set GameManager.LevelSelected 0\n"
                                "scene New Scene\n"
                                "wait 1.5\n"
                                "call VoiceDialogs.PlayVoiceDialog 5\n"
                                "wait 1\n"
                              : "frames 2\n",
                     dir.str(), c.args,
                     "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=5 "
                     "SDL_DISKAUDIOFILE='" +
                         raw + "' ASAN_OPTIONS=detect_leaks=0",
                     /*headless=*/false);
    if (test::NoWindow(r)) TH_SKIP_WITHOUT_WINDOW(r.output);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("no audio device"), std::string::npos) << r.output;
    if (!c.device) {
        EXPECT_FALSE(std::filesystem::exists(raw));
        return;
    }
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44100u * 4) << "at least a second of output";
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t s = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                   static_cast<std::uint8_t>(bytes[i + 1]) << 8);
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    if (c.heard)
        EXPECT_GT(peak, 2000);
    else
        EXPECT_EQ(peak, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowSound,
    ::testing::Values(WindowSoundCase{"Heard", nullptr, "", true, true},
                      WindowSoundCase{"SwitchedOffInTheMenu", "store set SoundToggle int 1\n", "",
                                      true, false},
                      WindowSoundCase{"NoSoundOption", nullptr, "--no-sound", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace th
