#pragma once
// A fresh engine with the ad network, the analytics sink, the store and the device set back to
// a known state, and every trace and log line recorded with the game time it was written at.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Wiring.h"
#include "core/CoreTypes.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/ads/NativeWebView.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Trace.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UiTypes.h"
#include "services/AdRewardHooks.h"
#include "services/AdsController.h"
#include "services/AnalyticsManager.h"
#include "services/UserEarnedReward.h"
#include "services/WebviewWarmer.h"

namespace th::test {

struct Line {
    double time;  // game time
    long frame;
    std::string text;  // "adnet: load interstitial", "log: Interstitial loaded"
};

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        lines_.clear();
        RegisterUiTypes();
        RegisterCoreTypes();
        WireGame();
        Prefs::Install(nullptr);
        LocalAdNetwork::Get().Reset();
        LocalAnalytics::Get().Reset();
        NativeWebView::getInstance().SetFailure("");
        WebviewWarmer::Reset();
        UserEarnedReward::Asset().GameEvent.RemoveAllListeners();
        savedHooks_ = {AdRewardHooks::HandleCarUnlockReward, AdRewardHooks::CoinsText,
                       AdRewardHooks::HideDoubleRewardButton, AdRewardHooks::LevelsProgression};
        AdRewardHooks::HandleCarUnlockReward = nullptr;
        AdRewardHooks::CoinsText = nullptr;
        AdRewardHooks::HideDoubleRewardButton = nullptr;
        AdRewardHooks::LevelsProgression = nullptr;
        Device::OverrideSystemMemoryMB(4096);
        Device::SetOffline(false);
        engine_ = std::make_unique<Engine>(Config());
        Trace::SetSink([this](const std::string& channel, const std::string& text) {
            Record(channel + ": " + text);
        });
        logSink_ = Log::AddSink([this](const std::string& l) { Record("log: " + l); });
    }

    void TearDown() override {
        engine_.reset();
        LocalAnalytics::Get().WaitForChecks();
        Log::RemoveSink(logSink_);
        Trace::SetSink(nullptr);
        Device::OverrideSystemMemoryMB(0);
        Device::SetOffline(false);
        AdRewardHooks::HandleCarUnlockReward = savedHooks_[0];
        AdRewardHooks::CoinsText = savedHooks_[1];
        AdRewardHooks::HideDoubleRewardButton = savedHooks_[2];
        AdRewardHooks::LevelsProgression = savedHooks_[3];
        Prefs::Install(nullptr);
    }

    virtual EngineConfig Config() { return {}; }

    Engine& engine() { return *engine_; }
    // A new engine, as a new app run would have.
    void ResetEngine() {
        engine_.reset();
        engine_ = std::make_unique<Engine>(Config());
    }

    // The app-wide ad object as the scene file makes it.
    AdsController* MakeController() {
        GameObject* go = engine().CreateObject("AdsController");
        auto* ads = go->AddComponent<AdsController>();
        go->AddComponent<AnalyticsManager>();
        return ads;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine().Frame(1.0f / 60.0f);
    }
    void RunSeconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Runs frames until `done` holds (false when it never did within `seconds`).
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    bool Has(const std::string& text) const { return Count(text) > 0; }
    int Count(const std::string& text) const {
        int n = 0;
        for (auto& l : lines_)
            n += l.text == text;
        return n;
    }
    // The first line equal to `text` at or after index `from`; null when there is none.
    const Line* Find(const std::string& text, size_t from = 0) const {
        for (size_t i = from; i < lines_.size(); ++i)
            if (lines_[i].text == text) return &lines_[i];
        return nullptr;
    }
    std::string Dump() const {
        std::string out;
        for (auto& l : lines_)
            out += std::to_string(l.time) + " " + l.text + "\n";
        return out;
    }

    std::vector<Line> lines_;

private:
    void Record(const std::string& text) {
        double t = Engine::Exists() ? Engine::Get().time().time : 0;
        long f = Engine::Exists() ? Engine::Get().time().frameCount : 0;
        lines_.push_back({t, f, text});
    }

    std::unique_ptr<Engine> engine_;
    int logSink_ = 0;
    std::vector<std::function<void()>> savedHooks_;
};

}  // namespace th::test
