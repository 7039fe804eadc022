#pragma once
// The menu scene as it ships, loaded into a fresh engine with an in-memory saved game, the
// app-wide objects, a fixed energy clock and the service stand-ins recording their trace lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Wiring.h"
#include "audio/VoiceDialogs.h"
#include "core/CoreTypes.h"
#include "core/GameManager.h"
#include "core/PlayerData.h"
#include "garage/GarageTypes.h"
#include "garage/ShopMenu.h"
#include "menu/EnergyClock.h"
#include "menu/EnergyManager.h"
#include "menu/MenuHandler.h"
#include "menu/MenuServices.h"
#include "menu/MenuTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderTypes.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "promo/PromoTypes.h"
#include "racing/RacingTypes.h"

namespace th::menutest {

// 2024-05-01 12:00 local, as energy ticks.
constexpr std::uint64_t kNoon = 638501616000000000ull;
constexpr std::uint64_t kTicksPerMs = 10000;

// The menu as it ships; the level scene is a stand-in, so these tests need none of its types.
inline EngineConfig MenuConfig() {
    EngineConfig cfg;
    cfg.buildList = {{"Splash", "scenes/splash.json"},
                     {"MainMenu", "scenes/menu.json"},
                     {"New Scene", "../tests/menu/new-scene-standin.json"},
                     {"", ""},
                     {"Race", "../tests/menu/race-standin.json"}};
    return cfg;
}

inline void RegisterAll() {
    RegisterEngineTypes();
    RegisterUiTypes();
    RegisterAudioPlatformTypes();
    RegisterAudioTypes();
    RegisterCoreTypes();
    RegisterMenuTypes();
    RegisterGarageTypes();
    RegisterRacingTypes();  // the matchmaking screen
    RegisterRenderTypes();  // the garage stage
    RegisterPromoTypes();   // the MORE GAMES panel's tiles and the promotion slots
}

// Fresh saved game and clock; the menu's services record what they are asked in `traces`
// ("ad: ShowBanner", "ad: ShowRewardedVideoAd Free_Coins", "analytics: <event>"); the reward
// event is the real one.
class MenuEnvironment {
public:
    MenuEnvironment() {
        RegisterAll();
        Prefs::Install(nullptr);
        MenuHandler::isLevelSelectPannel = false;
        EnergyClock::SetSource([this] { return now; });
        WireGame();
        MenuServices& s = MenuServices::Get();
        s.ShowRewardedVideoAd = [this](const std::string& i) {
            traces.push_back("ad: ShowRewardedVideoAd " + i);
        };
        s.ShowBanner = [this] { traces.push_back("ad: ShowBanner"); };
        s.HideBanner = [this] { traces.push_back("ad: HideBanner"); };
        s.ShowMediumRect = [this] { traces.push_back("ad: ShowMediumRect"); };
        s.HideMediumRect = [this] { traces.push_back("ad: HideMediumRect"); };
        s.LogEvent = [this](const std::string& n) { traces.push_back("analytics: " + n); };
        s.SessionCount = [this] { return sessionCount; };
        s.SplashOnce = [this] { return once; };
        s.ClearSplashOnce = [this] { once = false; };
    }
    ~MenuEnvironment() {
        EnergyClock::SetSource(nullptr);
        WireGame();  // the real services back in place of the recorders
        Prefs::Install(nullptr);
    }
    MenuEnvironment(const MenuEnvironment&) = delete;
    MenuEnvironment& operator=(const MenuEnvironment&) = delete;

    bool Traced(const std::string& line) const {
        for (auto& t : traces)
            if (t == line) return true;
        return false;
    }

    std::uint64_t now = kNoon;
    int sessionCount = 1;  // the splash screen's launch count
    bool once = true;      // the splash screen's once-per-launch flag
    std::vector<std::string> traces;
};

class MenuSceneTest : public ::testing::Test {
protected:
    // The app-wide manager, as the app objects bring it.
    MenuSceneTest() : engine(MenuConfig()) {
        engine.CreateObject("GameManager")->AddComponent<GameManager>();
    }

    // Loads the menu and runs its first frame (Start).
    void OpenMenu() {
        ASSERT_TRUE(engine.LoadScene(1));
        Frames(2);
        ASSERT_EQ(engine.activeScene().name(), "MainMenu");
        menu = engine.FindObjectOfType<MenuHandler>();
        ASSERT_NE(menu, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1 / 60.0f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    GameObject& At(const std::string& path) {
        GameObject* go = engine.FindPath(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) throw std::runtime_error("no object at " + path);
        return *go;
    }
    bool Click(const std::string& path) {
        auto* b = At(path).GetComponent<Button>();
        EXPECT_NE(b, nullptr) << path;
        return b && b->Click();
    }
    static std::string CounterText(const Handle<GameObject>& holder) {
        return holder->transform().GetChild(1)->gameObject()->GetComponent<Text>()->text;
    }
    // A level button's look: "open", "done" or "locked", and whether its number shows.
    static std::string Look(const Handle<GameObject>& b) {
        const std::string& s = b->GetComponent<Image>()->sprite;
        return s == "level_open"     ? "open"
               : s == "level_done"   ? "done"
               : s == "level_locked" ? "locked"
                                     : s;
    }
    static bool Interactable(const Handle<GameObject>& b) {
        return b->GetComponent<Button>()->interactable;
    }
    static bool NumberShown(const Handle<GameObject>& b) {
        return b->GetComponentInChildren<Text>(true)->enabled();
    }
    GameManager& Manager() { return *GameManager::instance.get(); }
    int Coins() { return PlayerData::GameCoins(); }

    MenuEnvironment env;
    Engine engine;
    MenuHandler* menu = nullptr;
};

}  // namespace th::menutest
