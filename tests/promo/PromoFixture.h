#pragma once
// The promotion module against a loopback server the test starts: a fresh engine, a temporary
// data folder, the local analytics sink recording, a memory report of the test's choosing, the
// links the game opens recorded, and frames driven by hand (game time in 1/60 s steps; while a
// request is out the loop waits on its completion, never on a clock).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/LocalAnalytics.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/render/PngFile.h"
#include "platform/ui/RuntimeSprites.h"
#include "platform/ui/UiTypes.h"
#include "platform/web/FileStorage.h"
#include "platform/web/WebRequest.h"
#include "promo/PromoSettings.h"
#include "promo/PromoTypes.h"
#include "promo/UTM_Class.h"
#include "promo/UTM_Handler.h"
#include "support/LoopbackServer.h"
#include "support/RunGame.h"

namespace th::promotest {

// A PNG of w x h in one colour, as bytes.
inline std::string PngBytes(int w, int h, std::uint8_t r = 200, std::uint8_t g = 80,
                            std::uint8_t b = 40) {
    static int n = 0;
    PixelImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r;
        img.rgba[i + 1] = g;
        img.rgba[i + 2] = b;
        img.rgba[i + 3] = 255;
    }
    auto path = std::filesystem::temp_directory_path() /
                ("th_png_" + std::to_string(::getpid()) + "_" + std::to_string(n++) + ".png");
    std::string error;
    EXPECT_TRUE(WritePng(path.string(), img, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

inline void PutU16(std::string* s, int v) {
    s->push_back(static_cast<char>(v & 0xff));
    s->push_back(static_cast<char>((v >> 8) & 0xff));
}

// A video of the game's format: `frames` frames of w x h at `fps`, each a shade brighter.
inline std::string VideoBytes(int w, int h, int fps, int frames) {
    std::string s = "THVIDEO1";
    PutU16(&s, w);
    PutU16(&s, h);
    PutU16(&s, fps);
    PutU16(&s, frames);
    for (int i = 0; i < frames; ++i) {
        std::string png = PngBytes(w, h, static_cast<std::uint8_t>(20 + i * 10), 90, 160);
        auto len = static_cast<std::uint32_t>(png.size());
        for (int k = 0; k < 4; ++k)
            s.push_back(static_cast<char>((len >> (8 * k)) & 0xff));
        s += png;
    }
    return s;
}

// The longest a frame may take while requests are out: far above a frame's own work here, far
// below any wait on the network (a frame that waited on a stalled server would take its whole
// stall). Asserted as a ceiling that catches a blocking design, not as a speed goal.
constexpr std::chrono::milliseconds kFrameBudget{100};

struct Item {
    int id;
    std::string title, type, file, link = "com.example.game", screen = "MainMenu";
    int priority = 0;
    float duration = 0;
};

inline std::string ListJson(const std::vector<Item>& items) {
    std::string s = "{\"UTM_Data\":[";
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (i) s += ",";
        s += "{\"id\":" + std::to_string(it.id) + ",\"priority\":" + std::to_string(it.priority) +
             ",\"title\":\"" + it.title + "\",\"file\":\"" + it.file + "\",\"link\":\"" + it.link +
             "\",\"type\":\"" + it.type + "\",\"screen\":\"" + it.screen +
             "\",\"duration\":" + std::to_string(it.duration) + "}";
    }
    return s + "]}";
}

class PromoTest : public ::testing::Test {
protected:
    PromoTest() : dir_("promo") {
        RegisterEngineTypes();
        RegisterUiTypes();
        RegisterAudioPlatformTypes();
        RegisterPromoTypes();
        engine_ = std::make_unique<Engine>();
        FileStorage::SetDataDir(dir_.str());
        FileStorage::OverrideFreeSpaceMB(10000);
        SetAvailableKB(4 * 1024 * 1024);
        Device::SetMemInfoFile(meminfo());
        Device::SetOffline(false);
        Device::SetLinkHandler([this](const std::string& url) { links.push_back(url); });
        PromoSettings::Reset();
        PromoSettings& s = PromoSettings::Get();
        s.endpoint = server.Url("/utm");
        s.packageIdentifier = "com.trailhead.offroad";
        s.storeAppDetails = "https://store.example/apps/details?id=";
        s.projectAbbreviations = {{"com.trailhead.offroad", "THO"}};
        saved_ = PromoLimits::Get();
        // A stalled transfer ends after a second here (the game's figure is ten).
        for (WebLimits* l :
             {&PromoLimits::Get().list, &PromoLimits::Get().picture, &PromoLimits::Get().video}) {
            l->stallSeconds = 1;
            l->timeoutMs = 4000;
        }
        LocalAnalytics::Get().Reset();
        LocalAnalytics::Get().SetAnalyticsCollectionEnabled(true);
        AudioListener::SetPause(false);
    }
    ~PromoTest() override {
        engine_.reset();
        server.Stop();
        PromoLimits::Get() = saved_;
        PromoSettings::Reset();
        Device::SetMemInfoFile("");
        Device::SetLinkHandler(nullptr);
        FileStorage::OverrideFreeSpaceMB(-1);
        FileStorage::SetDataDir("");
        LocalAnalytics::Get().Reset();
        RuntimeSprites::Clear();
        AudioListener::SetPause(false);
        UTM_Handler::isUTMShowingFullScreenAd = false;
    }

    Engine& engine() { return *engine_; }
    std::string meminfo() const { return dir_.str() + "/meminfo"; }
    std::string dataDir() const { return dir_.str(); }
    void SetAvailableKB(long kb) {
        std::ofstream(meminfo()) << "MemTotal:       16000000 kB\nMemFree:          100000 kB\n"
                                 << "MemAvailable:   " << kb << " kB\nBuffers:  10 kB\n";
    }

    // The module's object: UTM_Class (log lines on) and UTM_Handler.
    void MakeModule(UTM_Account account = UTM_Account::Account2) {
        GameObject* go = engine().CreateObject("UTM");
        handler = go->AddComponent<UTM_Handler>();
        utm = go->AddComponent<UTM_Class>();
        utm->debugLog = true;
        utm->userAccount = account;
    }

    // Frames of 1/60 s until `done` or `maxFrames`; true when done. While requests are out and
    // nothing is due, it waits for one of them to complete (bounded) instead of spinning.
    bool Pump(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
            if (WebRequest::InFlight() > 0)
                WebRequest::WaitForAnyCompletion(std::chrono::milliseconds(20));
        }
        return done();
    }
    // One frame, its wall time kept.
    void Frame() {
        auto t0 = std::chrono::steady_clock::now();
        engine().Frame(1.0f / 60);
        longestFrame = std::max(longestFrame, std::chrono::steady_clock::now() - t0);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
            Frame();
    }
    // Runs the module from start until its chain and server routine have ended.
    bool RunToEnd(int maxFrames = 6000) {
        Seconds(3.6f);
        return Pump(
            [&] {
                return utm->attempts > 0 && utm->serverRoutine == 0 && !handler->chainRunning() &&
                       WebRequest::InFlight() == 0;
            },
            maxFrames);
    }

    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (auto& e : LocalAnalytics::Get().events())
            out.push_back(e.name);
        return out;
    }
    // Every file under the data folder, as a relative path (the memory report left out).
    std::vector<std::string> FilesWritten() const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::recursive_directory_iterator(dir_.path()))
            if (e.is_regular_file() && e.path().filename() != "meminfo")
                out.push_back(std::filesystem::relative(e.path(), dir_.path()).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    test::LoopbackServer server;
    UTM_Handler* handler = nullptr;
    UTM_Class* utm = nullptr;
    std::vector<std::string> links;
    std::chrono::steady_clock::duration longestFrame{};

private:
    test::TempDir dir_;
    std::unique_ptr<Engine> engine_;
    PromoLimits saved_;
};

}  // namespace th::promotest
