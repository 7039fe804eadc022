// Every entry of the real menu scene, pressed as a player would on a fresh install, two presses
// deep (a mode card, then what its screen offers: a level, a vehicle, a setting...). Each screen
// reached must offer a way back to the main menu: a button of that screen, or Escape's pause in a
// level and a button of the pause panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "level/LevelServices.h"
#include "level/UIManager.h"
#include "menu/MenuHandler.h"
#include "menu/MenuServices.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/DriveInput.h"

namespace th {
namespace {

constexpr const char* kCanvas = "Menu Canvas";

EngineConfig WalkConfig() {
    EngineConfig cfg;
    cfg.buildList = {{"Splash", "scenes/splash.json"},
                     {"MainMenu", "scenes/menu.json"},
                     {"New Scene", "scenes/gameplay.json"},
                     {},
                     {}};
    return cfg;
}

std::string PathOf(const GameObject* go) {
    std::string path = go->name;
    for (const GameObject* p = go->parent(); p; p = p->parent())
        path = p->name + "/" + path;
    return path;
}

class MenuWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes();
        LevelServices::Reset();
        MenuServices::Get().Reset();
        gm_ = engine_.CreateObject("GameManager")->AddComponent<GameManager>();
    }
    void TearDown() override {
        Device::ResetQuit();
        Prefs::Install(nullptr);
        MenuHandler::isLevelSelectPannel = false;
    }

    void Seconds(float s) {
        for (int k = 0, n = static_cast<int>(s * 60); k < n; ++k)
            engine_.Frame(1.0f / 60.0f);
    }

    // Lets a press take effect: delayed menu steps, a level load and its start delay.
    void Settle() {
        Seconds(2.5f);
        if (engine_.activeScene().name() == "New Scene") Seconds(4.0f);
    }

    // A fresh install on the main menu, then the presses in order; false when one of them is
    // not there to press.
    bool Replay(const std::vector<std::string>& presses) {
        Prefs::Install(nullptr);
        Device::ResetQuit();
        DriveInput::Reset();
        MenuHandler::isLevelSelectPannel = false;
        gm_->ModeSelected = 0;
        gm_->LevelSelected = 0;
        gm_->CarSelected = 0;
        engine_.LoadScene("MainMenu");
        Seconds(1.0f);
        for (const std::string& p : presses) {
            if (p == "wait") {
                // A screen that moves on by itself (a cut-scene, an opponent search).
                Seconds(90.0f);
                continue;
            }
            if (p == "escape") {
                // What Escape does in a level: pause while the driving panel is up.
                UIManager* ui = UIManager::instance.get();
                if (!ui || !ui->PanelAt(0) || !ui->PanelAt(0)->activeInHierarchy()) return false;
                ui->btnPause();
                Seconds(0.1f);
                continue;
            }
            GameObject* go = engine_.FindPath(p);
            Button* b = go ? go->GetComponent<Button>() : nullptr;
            if (!b || !b->Click()) return false;
            Settle();
        }
        return true;
    }

    bool InMenu() { return engine_.activeScene().name() == "MainMenu"; }

    // The topmost open overlay of the menu canvas, if any: it covers everything under it.
    GameObject* OpenOverlay() {
        GameObject* canvas = engine_.FindPath(kCanvas);
        GameObject* top = nullptr;
        if (!canvas) return nullptr;
        for (int i = 0; i < canvas->transform().childCount(); ++i) {
            GameObject* c = canvas->transform().GetChild(i)->gameObject();
            if (c->activeSelf() && c->name != "Background" && c->name != "Panels" &&
                c->name != "Profile Bar")
                top = c;
        }
        return top;
    }

    // What the player sees: the scene, and the menu's open panels and overlay or the level's
    // mode, level and panel.
    std::string Screen() {
        std::string s = engine_.activeScene().name();
        if (InMenu()) {
            if (GameObject* panels = engine_.FindPath(std::string(kCanvas) + "/Panels"))
                for (int i = 0; i < panels->transform().childCount(); ++i) {
                    GameObject* p = panels->transform().GetChild(i)->gameObject();
                    if (p->activeSelf()) s += " | " + p->name;
                }
            if (GameObject* o = OpenOverlay()) s += " + " + o->name;
        } else if (UIManager* ui = UIManager::instance.get()) {
            const PlayChoice play = GameManager::Playing();
            s += " | mode " + std::to_string(play.mode) + " level " + std::to_string(play.level);
            for (int i = 0; i < static_cast<int>(ui->Panels.size()); ++i)
                if (ui->PanelAt(i) && ui->PanelAt(i)->activeInHierarchy())
                    s += " panel " + std::to_string(i);
        }
        return s;
    }

    // Buttons the player can press now: under the open overlay when there is one.
    std::vector<std::string> Pressable() {
        std::vector<std::string> out;
        GameObject* overlay = InMenu() ? OpenOverlay() : nullptr;
        std::string under = overlay ? PathOf(overlay) + "/" : "";
        for (Button* b : engine_.FindObjectsOfType<Button>()) {
            if (!b->interactable || !b->isActiveAndEnabled()) continue;
            std::string p = PathOf(b->gameObject());
            if (p.rfind(under, 0) == 0) out.push_back(p);
        }
        return out;
    }

    bool AtHome() { return InMenu() && Screen() == home_; }

    // From the screen the presses lead to, one more press (after Escape in a level) goes back:
    // to the screen it was opened from or to the main menu, or from a level into the menu; or
    // the game is closing.
    bool HasWayBack(std::vector<std::string> presses, const std::string& from,
                    bool waited = false) {
        if (Device::quitRequested() || AtHome()) return true;
        // The opponent search ends in a race, which is left from its result panel once the race
        // is run; content/scripts/race-demo.txt drives that way back.
        if (InMenu() && Screen().find("| Versus") != std::string::npos) return true;
        const bool inLevel = !InMenu();
        if (inLevel) {
            UIManager* ui = UIManager::instance.get();
            if (ui && ui->PanelAt(0) && ui->PanelAt(0)->activeInHierarchy()) {
                presses.push_back("escape");
                if (!Replay(presses)) return false;
            }
        }
        for (const std::string& b : Pressable()) {
            auto next = presses;
            next.push_back(b);
            if (!Replay(next)) continue;
            // Back from a level is back in the menu (on the mode's level grid).
            bool back = inLevel ? InMenu() : Screen() == from || AtHome();
            if (Device::quitRequested() || back) return true;
        }
        // A screen that offers no way back yet may move on by itself to one that does (an intro
        // cut-scene ends in play, a search ends in a race): wait once and look again.
        if (!waited) {
            presses.push_back("wait");
            if (Replay(presses)) return HasWayBack(presses, from, true);
        }
        return false;
    }

    Engine engine_{WalkConfig()};
    GameManager* gm_ = nullptr;
    std::string home_;
};

TEST_F(MenuWalkTest, EveryScreenAMenuEntryReachesHasAWayBack) {
    ASSERT_TRUE(Replay({}));
    home_ = Screen();
    const std::vector<std::string> entries = Pressable();
    ASSERT_GT(entries.size(), 10u);
    std::set<std::string> checked{home_};
    std::map<std::string, std::string> dead;  // screen -> the presses that reached it
    // Checks the screen the presses lead to, once per screen; returns it and what it offers.
    auto visit = [&](const std::vector<std::string>& presses, const std::string& from,
                     std::vector<std::string>* offered) -> std::string {
        if (!Replay(presses)) return "";
        std::string screen = Screen();
        if (!checked.insert(screen).second) return "";
        *offered = Pressable();
        std::string how;
        for (auto& p : presses)
            how += "\n  press " + p;
        if (!HasWayBack(presses, from)) dead[screen] = how;
        return screen;
    };
    for (const std::string& entry : entries) {
        std::vector<std::string> offered, unused;
        std::string screen = visit({entry}, home_, &offered);
        if (screen.empty()) continue;
        for (const std::string& next : offered)
            if (std::find(entries.begin(), entries.end(), next) == entries.end())
                visit({entry, next}, screen, &unused);
    }
    EXPECT_GT(checked.size(), 10u) << "the walk reached the menu's screens";
    // Every playable mode's first level was among them.
    for (int mode : {kModeParking, kModeOffRoad, kModeTrolly, kModeTimeParking, kModeUrbanParking})
        EXPECT_TRUE(std::any_of(
            checked.begin(), checked.end(),
            [mode](const std::string& s) {
                return s.rfind("New Scene | mode " + std::to_string(mode) + " level 0", 0) == 0;
            }))
            << "mode " << mode;
    for (auto& [screen, how] : dead)
        ADD_FAILURE() << "no way back from " << screen << how;
}

}  // namespace
}  // namespace th
