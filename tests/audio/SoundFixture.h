#pragma once
// The real scenes with the real mixer, heard through SDL's "disk" audio driver: the mixed
// output goes to a raw file (44.1 kHz, 16-bit stereo) that the tests read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "core/GameManager.h"
#include "level/LevelServices.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Trace.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/DriveInput.h"
#include "support/GameScenes.h"

namespace th::test {

// What a stretch of mixed output holds.
struct Heard {
    std::vector<std::int16_t> samples;  // interleaved left, right
    int Peak(size_t from = 0) const {
        int p = 0;
        for (size_t i = from; i < samples.size(); ++i)
            p = std::max(p, std::abs(static_cast<int>(samples[i])));
        return p;
    }
    bool Audible() const { return Peak() > 300; }
    // Sign changes of the left channel per second over the last `fraction` of the output.
    double CrossingsPerSecond(double fraction) const {
        size_t frames = samples.size() / 2;
        size_t from = static_cast<size_t>(frames * (1 - fraction));
        long n = 0;
        for (size_t f = from + 1; f < frames; ++f)
            if ((samples[2 * f] >= 0) != (samples[2 * (f - 1)] >= 0)) ++n;
        double sec = static_cast<double>(frames - from) / AudioMixer::kRate;
        return sec > 0 ? n / sec : 0;
    }
};

// Opens the mixer on the disk driver. `delayMs` is the driver's pause between buffers of 1024
// frames (23 ms of sound): small values run ahead of real time.
class DiskMixer {
public:
    explicit DiskMixer(Engine& engine, int delayMs = 4) : engine_(engine) {
        static int n = 0;
        file_ = (std::filesystem::temp_directory_path() /
                 ("th_mix_" + std::to_string(::getpid()) + "_" + std::to_string(n++) + ".raw"))
                    .string();
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", std::to_string(delayMs).c_str(), 1);
        ok_ = mixer_.Open();
        if (ok_) {
            engine_.AddModule(&mixer_);
            AudioOutput::SetCurrent(&mixer_);
        }
    }
    ~DiskMixer() {
        Close();
        std::filesystem::remove(file_);
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::unsetenv("SDL_DISKAUDIODELAY");
    }
    bool ok() const { return ok_; }
    AudioMixer& mixer() { return mixer_; }

    // Lets the device play on for `ms` of wall time (it runs on its own thread).
    static void Listen(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    // Runs frames until no voice sounds any more, at most `maxFrames`.
    void FramesUntilQuiet(int maxFrames) {
        for (int i = 0; i < maxFrames && mixer_.voicesPlaying() > 0; ++i) {
            engine_.Frame(1 / 60.0f);
            Listen(2);
        }
    }
    // Closes the device and reads back everything it played.
    Heard Close() {
        Heard h;
        if (!ok_) return h;
        engine_.RemoveModule(&mixer_);
        mixer_.Close();
        ok_ = false;
        std::ifstream in(file_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        h.samples.resize(bytes.size() / 2);
        // The device may have written nothing yet on a slow machine.
        if (!h.samples.empty()) std::memcpy(h.samples.data(), bytes.data(), h.samples.size() * 2);
        return h;
    }

private:
    Engine& engine_;
    AudioMixer mixer_{std::string(TRAILHEAD_CONTENT_DIR) + "/sounds"};
    std::string file_;
    bool ok_ = false;
};

// A fresh saved game, the listener back at its defaults, the app-wide manager.
class SoundTest : public ::testing::Test {
protected:
    SoundTest() {
        RegisterAllTypes();
        Prefs::Install(nullptr);
        LevelServices::Reset();
        DriveInput::Reset();
        AudioListener::SetPause(false);
        AudioListener::SetVolume(1);
    }
    ~SoundTest() override {
        AudioOutput::SetCurrent(nullptr);
        AudioListener::SetPause(false);
        AudioListener::SetVolume(1);
        DriveInput::Reset();
        Prefs::Install(nullptr);
    }
    // The app-wide objects as an app start makes them (the manager applies "SoundToggle").
    void StartApp() {
        std::string error;
        ASSERT_TRUE(engine.AddObjectsFromFile("scenes/app.json", &error)) << error;
        gm = engine.FindObjectOfType<GameManager>();
        ASSERT_NE(gm, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1 / 60.0f);
    }
    void Open(const std::string& scene) {
        ASSERT_TRUE(engine.LoadScene(scene));
        Frames(2);
        ASSERT_EQ(engine.activeScene().name(), scene);
    }
    // Parking level 1 with the first car.
    void OpenLevel() {
        gm->ModeSelected = 0;
        gm->LevelSelected = 0;
        gm->CarSelected = 0;
        Open("New Scene");
    }

    Engine engine{GameScenesConfig()};
    GameManager* gm = nullptr;
};

}  // namespace th::test
