/*
 * Runs the main menu: it shows one panel at a time, draws the level grids, starts levels, and
 * handles unlocks, rewards, energy, settings and ad placements. Facts about a mode come from the
 * mode table, and the rows of core/ModeRows.inc tie them to this class's widgets through member
 * pointers. Progress and choices live in PlayerData and Prefs, and the drawing methods read them
 * from there. A reward comes back from MenuServices as a text such as "UnlockMode_TrollyMode", put
 * together when the video was asked for and taken apart here to find the mode.
 */
#include "menu/MenuHandler.h"

#include <cstdlib>

#include "core/GameManager.h"
#include "core/LevelStars.h"
#include "core/ModeTable.h"
#include "core/PlayerData.h"
#include "garage/ShopMenu.h"
#include "menu/BoundCall.h"
#include "menu/EnergyManager.h"
#include "menu/MenuServices.h"
#include "platform/audio/AudioListener.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldPath.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/store/Prefs.h"
#include "platform/ui/EventSystem.h"

namespace th {

Handle<MenuHandler> MenuHandler::LocalInstance;
// Asks the next Start to reopen the current mode's grid. Start clears it as soon as it has read
// it, so one request serves one return to the menu.
bool MenuHandler::isLevelSelectPannel = false;

// One mode's level grid: the mode's facts come from the mode table, the widgets from the scene.
struct MenuHandler::Grid {
    int mode;
    // These are pointers to members, not to widgets: the rows are static and shared, and the
    // widgets are reached through the menu at hand with this->*.
    std::vector<Handle<GameObject>> MenuHandler::*buttons;
    Handle<GameObject> MenuHandler::*counterText;
    Handle<GameObject> MenuHandler::*unlockAllButton;
    // A row's mode must be in the mode table, since the result of the lookup is dereferenced at
    // once.
    const ModeInfo& info() const { return *FindMode(mode); }
};

// One lockable mode; its card's text is the counter text of the mode's grid.
struct MenuHandler::Lock {
    int mode;
    Handle<GameObject> MenuHandler::*lock;
    const ModeInfo& info() const { return *FindMode(mode); }
    const char* key() const { return info().openFlagKey; }  // holds "Open" once unlocked
    // A lockable mode needs a grid row as well: GridOf gives null for a mode without one, and its
    // result is used unchecked.
    Handle<GameObject> MenuHandler::*text() const { return GridOf(mode)->counterText; }
};

namespace {

using M = MenuHandler;

}  // namespace

// Each TH_MENU_GRID row of ModeRows.inc becomes one Grid, built once on the first call. The
// operation names in a row are ignored here; Reflect uses them.
std::span<const M::Grid> MenuHandler::Grids() {
    static const M::Grid grids[] = {
#define TH_MENU_GRID(mode, levelOp, gridOp, buttons, counter, unlockAllButton) \
    {mode, &M::buttons, &M::counter, &M::unlockAllButton},
#include "core/ModeRows.inc"
#undef TH_MENU_GRID
    };
    return grids;
}

std::span<const M::Lock> MenuHandler::Locks() {
    static const M::Lock locks[] = {
#define TH_MENU_LOCK(mode, lock, unlockOp) {mode, &M::lock},
#include "core/ModeRows.inc"
#undef TH_MENU_LOCK
    };
    return locks;
}

namespace {

MenuServices& Services() {
    return MenuServices::Get();
}

void SetActive(const Handle<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// The second piece of a reward text split at every underscore ("UnlockMode_TrollyMode" gives
// "TrollyMode"); empty when there is none.
std::string SecondPiece(const std::string& s) {
    // Whatever follows a second underscore is dropped: "UnlockLevels_A_B" gives "A". A word put
    // into a reward text must therefore hold no underscore, or the lookup gets only its first
    // part.
    auto first = s.find('_');
    if (first == std::string::npos) return "";
    auto second = s.find('_', first + 1);
    return s.substr(first + 1,
                    second == std::string::npos ? std::string::npos : second - first - 1);
}

bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// Colours the picture on the button's third child (index 2). A button without that child, or whose
// child has no Image, stays as it is.
void TintChild2(GameObject* button, Color c) {
    if (!button) return;
    Transform* child = button->transform().GetChild(2);
    if (!child) return;
    if (auto* img = child->gameObject()->GetComponent<Image>()) img->color = c;
}

// Star colours of the level tiles: earned gold, missing a dim slate.
const Color kStarEarned{0.96f, 0.77f, 0.26f, 1};
const Color kStarMissing{0.13f, 0.16f, 0.21f, 0.85f};

bool IsWebLink(const std::string& url) {
    return url.starts_with("https://") || url.starts_with("http://");
}

}  // namespace

// Null both for an unknown identifier and for a mode that has no level grid, so callers need one
// check for the two cases.
const M::Grid* MenuHandler::FindGrid(const std::string& modeIdentifier) {
    const ModeInfo* m = FindModeByIdentifier(modeIdentifier);
    return m ? GridOf(m->index) : nullptr;
}

const M::Grid* MenuHandler::GridOf(int mode) {
    for (const Grid& g : Grids())
        if (g.mode == mode) return &g;
    return nullptr;
}

const M::Lock* MenuHandler::FindLock(const std::string& word) {
    for (const Lock& l : Locks())
        if (word == l.info().unlockWord) return &l;
    return nullptr;
}

const M::Lock* MenuHandler::LockOf(int mode) {
    for (const Lock& l : Locks())
        if (l.mode == mode) return &l;
    return nullptr;
}

// Searches the engine only while the kept handle is empty. The result is null when there is no
// engine or no menu, so callers must check it.
MenuHandler* MenuHandler::Instance() {
    if (!LocalInstance && Engine::Exists())
        LocalInstance = Handle<MenuHandler>(Engine::Get().FindObjectOfType<MenuHandler>(true));
    return LocalInstance.get();
}

// ---- life ----

void MenuHandler::OnEnable() {
    // The listener keeps a handle instead of a bare this and asks it on every call, so a reward
    // that arrives once the menu is gone does nothing.
    Handle<MenuHandler> self(this);
    rewardListener_ = Services().AddRewardListener([self](const std::string& info) {
        if (MenuHandler* m = self.get()) m->HandleUserEarnedEvent(info);
    });
}

void MenuHandler::OnDisable() {
    // An id of 0 stands for no listener. Zeroing it lets OnDestroy call this method again without
    // removing the listener twice.
    if (rewardListener_) Services().RemoveRewardListener(rewardListener_);
    rewardListener_ = 0;
}

void MenuHandler::OnDestroy() {
    OnDisable();
}

void MenuHandler::Start() {
    Invoke([this] { BannerCheck(); }, 0.3f);
    SetProfile();
    PlayerData::SetCityModeDriving("Open");
    // Panel 0 is the default. VersusRetry, UpgradeVehicleMenu and the level select check further
    // down may each open another panel, and the last one to do so wins, because EnableRefrence
    // hides the others.
    EnableRefrence(0);
    for (const Grid& g : Grids())
        DrawGrid(g);
    setControlsColorinSettings();
    CoinsText();
    // This loop only lifts locks. A mode that is not stored as open keeps its lock and its counter
    // text as the scene set them.
    for (const Lock& l : Locks())
        if (PlayerData::IsOpen(PlayerData::ReadString(l.key()))) {
            SetActive(this->*l.lock, false);
            SetActive(this->*l.text(), true);
        }
    if (GameObject* cam = Engine::Get().Find(kPlayerCameraName)) Engine::Get().Destroy(cam);
    VersusRetry();
    UpgradeVehicleMenu();
    if (isLevelSelectPannel) {
        isLevelSelectPannel = false;
        std::string mode = PlayerData::Mode();
        // The race mode goes straight to its first race through Mode3_Level. Another mode gets its
        // grid panel back, provided the table says it reopens and the mode can be played;
        // otherwise the panel already chosen stays.
        if (mode == Race().identifier)
            Mode3_Level(1);
        else if (const ModeInfo* m = FindModeByIdentifier(mode);
                 m && m->reopensGrid && ModePlayable(m->index))
            EnableRefrence(m->gridPanel);
    }
    // The shift is relative to where the scene placed the slider: a value of 4 moves it 120 units
    // to the left.
    if (parkingSlider) parkingSlider->anchoredPosition.x -= 30.0f * PlayerData::UnlockLevels1();
    // The stored number works as a mute flag, as SoundToggle writes it: 0 is sound on and shows
    // the check mark, 1 is sound off and hides it. Another value leaves the mark as the scene has
    // it.
    int sound = Prefs::Get().GetInt(key::SoundToggle, SavedKey::IntDefault(key::SoundToggle));
    if (sound == 0) SetActive(CheckMark, true);
    if (sound == 1) SetActive(CheckMark, false);
}

// ---- level grids ----

void MenuHandler::DrawGrid(const Grid& g) {
    // Drawing takes two passes. The first turns the progress counter into sprites and enabled
    // buttons; the second reads those marks back and sets each tile's lock, stars and number.
    // Tiles beyond the player's progress are not touched by the first pass, so they must come
    // locked from the scene.
    const auto& b = this->*g.buttons;
    const int count = static_cast<int>(b.size());
    const ModeInfo& info = g.info();
    const int n = PlayerData::ReadInt(info.progressKey, SavedKey::IntDefault(info.progressKey));
    const bool parking = info.index == kModeParking;
    auto open = [&](int i) {
        GameObject* go = b[static_cast<size_t>(i)].get();
        if (!go) return;
        if (auto* img = go->GetComponentInChildren<Image>(true)) img->sprite = SelectedImg;
        if (auto* btn = go->GetComponentInChildren<Button>(true)) btn->interactable = true;
        if (auto* t = go->GetComponentInChildren<Text>(true)) t->SetEnabled(true);
    };
    // The button's interactable flag is left alone here. Within steps, a tile after the first was
    // opened one round earlier; the first tile keeps what the scene gave it.
    auto completed = [&](int i) {
        GameObject* go = b[static_cast<size_t>(i)].get();
        if (!go) return;
        if (auto* img = go->GetComponentInChildren<Image>(true)) img->sprite = CompletedImg;
        if (auto* t = go->GetComponentInChildren<Text>(true)) t->SetEnabled(true);
        if (parking) {
            Log::Info("Lines added at Object" + go->name);
            Log::Info("Loop ended at Object" + go->name);
        }
    };
    // Completed and open marks; a step that would open a button past the grid is skipped.
    auto steps = [&](int from, int to) {
        for (int i = from; i <= to && i < count; ++i) {
            completed(i - 1);
            open(i);
        }
    };

    // A completed count of 3 completes tiles 0 to 2 and opens tile 3. The other kind of counter
    // holds the level reached, counted from 1, so 3 completes tiles 0 and 1 and opens tile 2. The
    // lowest value has its own branch because steps begins by completing tile 0. Negative values
    // mark nothing.
    if (info.counting == ModeCounting::CompletedCount) {
        if (parking) Log::Info("Mode 1 Level Num: " + std::to_string(n));
        if (n == 0 && count > 0)
            open(0);
        else
            steps(1, n);
    } else {
        Log::Info("Trying to show level details for urban: " + std::to_string(n));
        if (n == 1 && count > 0)
            open(0);
        else if (n >= 2)
            steps(1, n - 1);
    }

    // Each tile's lock, stars and number from what the steps above left on it.
    for (int i = 0; i < count; ++i)
        if (GameObject* go = b[static_cast<size_t>(i)].get()) {
            // The marks are read from the tile's own Image and Button. A tile without a Button
            // counts as playable, one without an Image as not completed.
            auto* img = go->GetComponent<Image>();
            auto* btn = go->GetComponent<Button>();
            bool done = img && img->sprite == CompletedImg;
            ShowTileState(*go, btn && !btn->interactable,
                          done ? LevelStars::Get(info.index, i) : 0);
        }

    SetActive(this->*g.unlockAllButton, n < info.unlockAllShownBelow);

    // Saturating: the stored counter may hold any value another program wrote.
    int shown = info.counting == ModeCounting::CompletedCount
                    ? SaturatingAdd(n, 1)
                    : (n == 0 && info.zeroReadsAsOne ? 1 : n);
    // The full grid's counter carries no padding.
    std::string text = (n == info.allLevelsValue ? "" : "   ") + std::to_string(shown) + "/";
    // The text goes to the second child (index 1) of the counter object. With 3 levels completed
    // and more to go it reads 4 and a slash after the padding, the number of the next level to
    // play.
    if (GameObject* holder = (this->*g.counterText).get())
        if (Transform* child = holder->transform().GetChild(1))
            if (auto* t = child->gameObject()->GetComponent<Text>()) t->text = text;
}

void MenuHandler::ShowTileState(GameObject& tile, bool locked, int stars) {
    // The parts of a tile are found by the names of its children, "Lock", "Stars" and "Number". A
    // part that is missing is skipped, so a tile may do without it.
    if (Transform* lock = tile.transform().Find("Lock")) lock->gameObject()->SetActive(locked);
    // Every playable tile shows its three stars, the earned ones lit.
    if (Transform* row = tile.transform().Find("Stars")) {
        row->gameObject()->SetActive(!locked);
        // With stars = 2 the children 0 and 1 are lit and the rest dimmed. A completed tile with
        // no stars shows all of them dim.
        for (int k = 0; k < row->childCount(); ++k)
            if (auto* star = row->GetChild(k)->gameObject()->GetComponent<Image>())
                star->color = k < stars ? kStarEarned : kStarMissing;
    }
    // Locked tiles still show their number, dimmed, beside the lock.
    if (Transform* number = tile.transform().Find("Number"))
        if (auto* t = number->gameObject()->GetComponent<Text>()) {
            // Switched on for every tile, since the first pass of DrawGrid enables the text of
            // reached tiles only. After that just the alpha changes, so the authored colour is
            // kept.
            t->SetEnabled(true);
            t->color.a = locked ? 0.45f : 1.0f;
        }
}

void MenuHandler::RedrawGrid(int mode) {
    if (const Grid* g = GridOf(mode)) DrawGrid(*g);
}

// ---- modes, levels and loading ----

void MenuHandler::SelectMode(int index) {
    if (GameManager* gm = GameManager::instance.get()) gm->ModeSelected = index;
    if (parkingSlider) parkingSlider->anchoredPosition.x -= 120.0f * PlayerData::UnlockLevels1();
}

void MenuHandler::SelectMode_2() {
    std::string name;
    // The name of the pressed object is stored as the mode. It has to equal an identifier of the
    // mode table for the later lookups, such as FindGrid, to succeed. With nothing selected the
    // stored mode stays.
    if (GameObject* pressed = EventSystem::Selection()) {
        name = pressed->name;
        PlayerData::SetMode(name);
    }
    Log::Info("Mode selected: " + name);
    Invoke([this] { loadingScreenHide(); }, 1.5f);
}

void MenuHandler::FreeMode() {
    // Entries of modes that cannot be played yet lead nowhere (see ComingSoon).
    if (!ModePlayable(kModeFreeDrive)) return;
    SelectMode_2();
    // This asks the engine directly, so it has neither the loading panel nor the return to the
    // main panel that this class's LoadScene gives.
    Engine::Get().LoadScene(2);
}

void MenuHandler::StartLevel(int mode, int index) {
    // Entries of modes that cannot be played yet lead nowhere (see ComingSoon).
    if (!ModePlayable(mode)) return;
    // Checked before anything is stored, so a bad index changes neither the saved level nor the
    // game manager.
    if (index < 1) {
        Log::Warning("no level " + std::to_string(index) + " to start (levels count from 1)");
        return;
    }
    // The saved level counts from 1 and the game manager's from 0: level 5 is stored as 5 and
    // selected as 4.
    Prefs::Get().SetInt(FindMode(mode)->levelKey, index);
    if (GameManager* gm = GameManager::instance.get()) gm->LevelSelected = index - 1;
    // A failure here leaves the menu on its panel.
    try {
        Time::SetTimeScale(1);
        LoadScene(2);
    } catch (...) {
        Log::Warning("the level could not be started");
    }
}

void MenuHandler::Mode3_Level(int index) {
    if (!ModePlayable(kRaceEntry)) return;
    PlayerData::SetEnergy(100);
    if (PlayerData::Energy() > 0) {
        // The canvas has a single render mode in this engine; the race camera takes over.
        SetActive(menuCam, true);
        // The race number is stored before the delay, so it is in place when DelayMatch hands over
        // to matchmaking two seconds later.
        PlayerData::SetMode3Level(index);
        Invoke([this] { DelayMatch(); }, 2.0f);
    }
}

void MenuHandler::DelayMatch() {
    EnableRefrence(5);
    // Class and method are given as text, so renaming either of them breaks this call without a
    // compile error.
    BoundCall::First("MatchMaking", "DirectToMatchMaking");
}

void MenuHandler::LoadScene(int sceneIndex) {
    // Every level of the menu is played in build scene 2; only the race start asks for the race
    // scene.
    StartCoroutine(Loading(sceneIndex == kRaceScene ? kRaceScene : kLevelScene));
    // The loading panel stays up until the new scene replaces the menu, or until Loading returns
    // to panel 0 after a failure.
    EnableRefrence(8);
}

Routine MenuHandler::Loading(int buildIndex) {
    auto op = Engine::Get().LoadSceneAsync(buildIndex);
    // Either flag ends the wait. Both together bring back the main panel; failed on its own ends
    // the routine without touching the panels.
    while (!op->isDone && !op->failed) {
        float progress = op->progress;  // the loading panel is static
        (void)progress;
        co_await NextFrame{};
    }
    // A load that failed outright leaves the menu: back to the main panel rather than a
    // loading panel that never ends. (A load superseded by a newer one just ends here.)
    if (op->isDone && op->failed) EnableRefrence(0);
}

// This and the five loaders after it all lead to the same scene and pass no mode along. The mode
// and level to play must have been stored before one of them is called.
void MenuHandler::LoadParkingScene() {
    LoadScene(2);
}
void MenuHandler::LoadCarriageScene() {
    LoadScene(2);
}
void MenuHandler::LoadTrollyScene() {
    LoadScene(2);
}
void MenuHandler::LoadTimeModeScene() {
    LoadScene(2);
}
void MenuHandler::LoadUrbanParkingScene() {
    LoadScene(2);
}
void MenuHandler::LoadCityModeScene() {
    LoadScene(2);
}

void MenuHandler::EnableRefrence(int index) {
    if (index == 1) UpdateGarage();
    // The medium rectangle belongs to the profile editor; every other panel has the banner.
    if (mediumRectUp_ && index != kProfilePanel) show_banner();
    // Every panel of the list is hidden before one is shown, which keeps a single one up. An index
    // outside the list therefore leaves them all hidden.
    for (auto& panel : Refrence)
        SetActive(panel, false);
    // The profile panel is not chosen by index like the rest: it accompanies panels 0, 1 and 11
    // and is hidden with any other.
    SetActive(profilePanel, index == 0 || index == 1 || index == 11);
    if (index >= 0 && index < static_cast<int>(Refrence.size()))
        SetActive(Refrence[static_cast<size_t>(index)], true);
}

void MenuHandler::CoinsText() {
    std::string coins = std::to_string(PlayerData::GameCoins());
    for (auto& t : CashTexts)
        if (t) t->text = coins;
}

void MenuHandler::SnapTo(RectTransform& target) {
    if (!scrollRect || !contentPanel) return;
    auto* view = scrollRect->gameObject()->GetComponent<RectTransform>();
    if (!view) return;
    // Layout is computed on demand; measure on the reference screen, where one canvas unit is
    // one pixel.
    Canvas* canvas = Canvas::RootOf(*scrollRect->gameObject());
    Vec2 screen = canvas ? canvas->referenceResolution : Vec2{1920, 1080};
    // Gives the screen position of a rectangle's pivot. Comparing pivots makes the distances below
    // independent of the sizes of the rectangles.
    auto pivotPoint = [&](const RectTransform& rt) {
        Rect r = rt.ScreenRect(screen);
        return Vec2{r.x + rt.pivot.x * r.width, r.y + rt.pivot.y * r.height};
    };
    Vec2 origin = pivotPoint(*view);
    float contentX = pivotPoint(*contentPanel).x - origin.x;
    float targetX = pivotPoint(target).x - origin.x;
    // The view's origin cancels out, leaving the target's distance from the content's pivot,
    // negated: a target 600 to the right gives -600. Content and target scroll together, so the
    // result does not depend on the current scroll position.
    contentPanel->anchoredPosition.x = contentX - targetX;
}

void MenuHandler::VersusRetry() {
    if (PlayerData::Versus() == 1) {
        if (ModePlayable(kRaceEntry)) {
            EnableRefrence(5);
            Mode3_Level(1);
        }
        // Cleared outside the check above, so a retry asked for while the race cannot be played is
        // dropped and does not wait for a later start.
        PlayerData::SetVersus(0);
    }
}

void MenuHandler::UpgradeVehicleMenu() {
    if (PlayerData::UpgradeVehicleMenu() == 1) {
        StoreCamPos();
        EnableRefrence(1);
        // The request is good for one visit; left at 1, it would open the garage on every start of
        // the menu.
        PlayerData::SetUpgradeVehicleMenu(0);
    }
}

void MenuHandler::StoreCamPos() {
    // Moves the camera to the authored rotationPos and saves nothing. MenuCamPos accordingly puts
    // it at the origin, not back where it was.
    if (_Camera) _Camera->transform().SetPosition(rotationPos);
}

void MenuHandler::MenuCamPos() {
    if (_Camera) _Camera->transform().SetPosition({0, 0, 0});
}

void MenuHandler::loadingScreenHide() {
    SetActive(loadingAdScreen, false);
}
void MenuHandler::CloseIndicationPannel() {
    SetActive(indicationPannel, false);
}
void MenuHandler::ExitButton() {
    EnableRefrence(6);
}
void MenuHandler::Eventmanager(std::string evnt) {
    Services().LogEvent(evnt);
}

// ---- unlocks and rewards ----

void MenuHandler::OpenMode(const Lock& l) {
    // The stored flag lets Start lift the lock on the next visit; the two widget changes do the
    // same for the menu on screen. Nothing is charged here, so the caller must have settled the
    // price first.
    PlayerData::WriteString(l.key(), "Open");
    SetActive(this->*l.lock, false);
    SetActive(this->*l.text(), true);
}

void MenuHandler::UnlockMode(int mode, int val) {
    // A nonzero val asks for a video, and the mode opens later, when HandleUserEarnedEvent gets
    // the reward. Zero pays with coins and opens it at once. A mode without a lock returns before
    // any coins are taken.
    const Lock* l = LockOf(mode);
    if (!l) return;
    if (val != 0) {
        ShowRewardedVideoAd(std::string("UnlockMode_") + l->info().unlockWord);
        return;
    }
    if (!PlayerData::SpendCoins(kModeUnlockPrice)) {
        ShowNotEnough();
        return;
    }
    OpenMode(*l);
    CoinsText();
}

void MenuHandler::UnlockRacingModeViaAds(int val) {
    // Racing is always open: there is no lock to lift, so no coins are taken for it.
    if (val != 0) ShowRewardedVideoAd("UnlockMode_RacingMode");
}

void MenuHandler::UnlockAllLevelsViaAds() {
    // The mode is fixed at the press of the button: its identifier travels in the reward text, and
    // HandleUserEarnedEvent unlocks that mode even if another has been selected since.
    ShowRewardedVideoAd("UnlockLevels_" + PlayerData::Mode());
}

void MenuHandler::EarnFreeCoins() {
    ShowRewardedVideoAd("Free_Coins");
}

void MenuHandler::ShowRewardedVideoAd(std::string rewardInfo) {
    // Asked for all the same (the ad controller traces every request); without a video to play
    // the button says so instead of doing nothing.
    bool ready = Services().RewardedVideoReady();
    // Readiness was read before this call, so the notice depends on how things stood when the
    // button was pressed, whatever the request does to the video.
    Services().ShowRewardedVideoAd(rewardInfo);
    if (!ready) ShowNotice(kNoVideoTitle, kNoVideoNote);
}

void MenuHandler::ShowNotEnough() {
    SetActive(notEnoughPanel, true);
}

void MenuHandler::ShowNotice(const std::string& title, const std::string& note) {
    if (noticeTitle) noticeTitle->text = title;
    if (noticeNote) noticeNote->text = note;
    SetActive(noticePanel, true);
}

void MenuHandler::UpdateGarage() {
    if (!shopMenuReference) return;
    if (auto* shop = shopMenuReference->GetComponent<ShopMenu>()) shop->UpdateStatus();
}

void MenuHandler::HandleCarUnlockReward() {
    UpdateGarage();
}

void MenuHandler::HandleUserEarnedEvent(std::string rewardInfo) {
    if (GameManager* gm = GameManager::instance.get()) gm->AdsCounter = 0;
    Log::Info("user earned reward: " + rewardInfo);
    if (Contains(rewardInfo, "UnlockMode")) {
        // The word must match a lock's unlockWord, which is what UnlockMode put into the text. A
        // word that no lock has opens nothing and logs no event.
        if (const Lock* l = FindLock(SecondPiece(rewardInfo))) {
            OpenMode(*l);
            Services().LogEvent(l->info().unlockModeEvent);
        }
        CoinsText();
    }
    if (Contains(rewardInfo, "UnlockLevels")) {
        std::string mode = SecondPiece(rewardInfo);
        if (mode.empty()) return;
        Log::Info("modename:" + mode);
        if (const Grid* g = FindGrid(mode)) {
            const ModeInfo& info = g->info();
            // Written before DrawGrid, which reads the counter back from the store and so shows
            // the whole grid as unlocked at once.
            PlayerData::WriteInt(info.progressKey, info.allLevelsValue);
            Log::Info("Levels Unlocked for [" + mode + "] unlocked levels [" +
                      std::to_string(info.allLevelsValue) + "]");
            DrawGrid(*g);
            Services().LogEvent(info.unlockLevelsEvent);
        }
    }
}

// ---- ad placements ----

void MenuHandler::BannerCheck() {
    MenuServices& s = Services();
    // Both branches show the banner; the difference is the loading screen. From the second session
    // on, the first check after the splash only clears the flag and leaves that screen up, and a
    // later check hides it.
    if (s.SessionCount() > 1 && s.SplashOnce()) {
        s.ClearSplashOnce();
        show_banner();
    } else {
        show_banner();
        SetActive(loadingAdScreen, false);
    }
}

void MenuHandler::show_banner() {
    Services().HideMediumRect();
    Services().ShowBanner();
    // This flag has to follow the rectangle whenever it is shown or hidden, because EnableRefrence
    // uses it to decide whether the banner must be brought back.
    mediumRectUp_ = false;
}

void MenuHandler::show_large_banner() {
    Services().HideBanner();
    Services().ShowMediumRect();
    mediumRectUp_ = true;
}

void MenuHandler::HideSmallBanner() {
    Services().HideBanner();
}

void MenuHandler::MoreGamesButton() {
    Services().HideMediumRect();
    mediumRectUp_ = false;
    SetActive(moregamePannel, true);
}

void MenuHandler::CloseMoreGamesPanel() {
    // The menu under it has the banner, not the medium rectangle.
    SetActive(moregamePannel, false);
    Services().ShowBanner();
}

void MenuHandler::AdCounter() {
    if (GameManager* gm = GameManager::instance.get()) gm->CounterHandling();
}

// ---- energy ----

void MenuHandler::IncreaseEnergy() {
    // The maximum is held by the energy manager, so without one no point is added.
    EnergyManager* em = EnergyManager::Instance.get();
    if (em && PlayerData::Energy() < em->maxEnergy) {
        PlayerData::SetEnergy(PlayerData::Energy() + 1);
        em->SetEnergyValueText();
    }
}

void MenuHandler::BuyEnergyByCoins() {
    // At the maximum there is nothing to buy: the coins stay.
    EnergyManager* em = EnergyManager::Instance.get();
    if (!em) return;
    if (PlayerData::Energy() >= em->maxEnergy) {
        ShowNotice(kEnergyFullTitle, kEnergyFullNote);
        return;
    }
    // Coins are taken only after the manager and the free room have been checked. Those are the
    // same conditions IncreaseEnergy tests, so a paid point is not refused there.
    if (!PlayerData::SpendCoins(kEnergyPrice)) {
        ShowNotEnough();
        return;
    }
    CoinsText();
    IncreaseEnergy();
}

// ---- settings, profile, rating, links, exit ----

void MenuHandler::Controls(int index) {
    // All buttons go back to the basic colour first, even for an index outside 0 to 2, which then
    // highlights and stores nothing.
    for (auto& b : ControlButtons)
        TintChild2(b.get(), basic);
    if (index < 0 || index > 2) return;
    if (index < static_cast<int>(ControlButtons.size()))
        TintChild2(ControlButtons[static_cast<size_t>(index)].get(), highlighted);
    PlayerData::SetControl(index);
}

void MenuHandler::setControlsColorinSettings() {
    // Unlike Controls, this only highlights and does not reset the other buttons, which suits a
    // freshly loaded scene, where Start calls it.
    int c = PlayerData::Control();
    if (c < 0 || c > 2) return;
    if (c < static_cast<int>(ControlButtons.size()))
        TintChild2(ControlButtons[static_cast<size_t>(c)].get(), highlighted);
    Log::Info("I am in control " + std::to_string(c) +
              ". Player data value is: " + std::to_string(c));
}

void MenuHandler::SoundToggle() {
    // The check mark itself is the state: visible means sound on, so this press turns it off.
    // Without a check mark object every press turns the sound on.
    if (CheckMark && CheckMark->activeSelf()) {
        Prefs::Get().SetInt(key::SoundToggle, 1);
        CheckMark->SetActive(false);
        AudioListener::SetPause(true);
    } else {
        Prefs::Get().SetInt(key::SoundToggle, 0);
        AudioListener::SetPause(false);
        SetActive(CheckMark, true);
    }
}

void MenuHandler::SetProfile() {
    // Without a matchmaking component the whole profile is left as the scene has it, the name
    // included.
    Component* mm = BoundCall::Instance("MatchMaking");
    if (!mm) return;
    if (nameProfile) nameProfile->text = PlayerData::PlayerName();
    if (!flagProfile) return;
    // The matchmaking screen's flag pictures, by name, in order.
    std::string wanted = PlayerData::PlayerFlag();
    // Asking for the list itself gives its length as text, and "Flag[0]" gives the first entry. A
    // failed read counts as an empty list, and a flag that is not found leaves the picture
    // unchanged.
    InspectResult count = InspectGet(*mm, "Flag");
    int n = count.ok ? std::atoi(count.value.c_str()) : 0;
    for (int i = 0; i < n; ++i) {
        InspectResult flag = InspectGet(*mm, "Flag[" + std::to_string(i) + "]");
        if (flag.ok && flag.value == wanted) {
            flagProfile->sprite = flag.value;
            return;
        }
    }
}

void MenuHandler::ActiveProfile() {
    // The panel is switched before the rectangle is shown. EnableRefrence leaves the ads alone for
    // this index, and the next switch to another panel finds mediumRectUp_ set and restores the
    // banner.
    EnableRefrence(kProfilePanel);
    SetActive(loadingAdScreen, false);
    try {
        // In place of the banner: both live in the screen's top-right corner.
        show_large_banner();
    } catch (...) {
        // The panel is open whatever the ad does.
    }
}

void MenuHandler::RateUsStars(int index) {
    for (auto& s : Stars)
        SetActive(s, false);
    // The index counts from 0, so 3 lights four stars. A negative one lights none.
    for (int i = 0; i <= index && i < static_cast<int>(Stars.size()); ++i)
        SetActive(Stars[static_cast<size_t>(i)], true);
    Button* button = RateUsButton.get();
    if (!button) return;
    button->interactable = true;
    // Choosing again must replace the earlier action: without this, going from five stars to two
    // would leave the store link on the button beside the new listener.
    button->onClick.RemoveAllListeners();
    if (index <= 2) {
        if (RateUsText) RateUsText->text = "Thanks For Your Feedback.";
        // The listener gets its own copy of the handle, and the one below its own copy of the
        // address, so neither reaches back into the menu when the button is pressed.
        Handle<GameObject> panel = RateUsPanel;
        button->onClick.AddListener([panel] {
            if (panel) panel->SetActive(false);
        });
        if (RateUsButtonText) RateUsButtonText->text = "OK";
    } else {
        if (RateUsText) RateUsText->text = "Rate Us on PlayStore?";
        std::string url = storePageUrl;
        button->onClick.AddListener([url] { Device::OpenURL(url); });
        if (RateUsButtonText) RateUsButtonText->text = "Rate Us";
    }
}

void MenuHandler::OpenURL(std::string url) {
    // Only web links leave the game; anything else authored on a control is refused.
    if (IsWebLink(url))
        Device::OpenURL(url);
    else
        Log::Warning("not a web link: " + url);
}

void MenuHandler::openUrl(std::string ul) {
    OpenURL(ul);
}

void MenuHandler::Exit() {
    // Ends the app after this frame, so the saved game is closed cleanly.
    Device::Quit();
}

void MenuHandler::Reflect(Fields<MenuHandler>& f) {
    // These texts are the names by which fields and operations are reached from outside the class,
    // much as SetProfile reads "Flag" from matchmaking. Changing one breaks whatever uses it by
    // name, with no compile error.
    f.field("Refrence", &M::Refrence)
        .field("profilePanel", &M::profilePanel)
        .field("moregamePannel", &M::moregamePannel)
        .field("indicationPannel", &M::indicationPannel)
        .field("loadingAdScreen", &M::loadingAdScreen)
        .field("notEnoughPanel", &M::notEnoughPanel)
        .field("noticePanel", &M::noticePanel)
        .field("noticeTitle", &M::noticeTitle)
        .field("noticeNote", &M::noticeNote)
        .field("SelectedImg", &M::SelectedImg)
        .field("CompletedImg", &M::CompletedImg)
        .field("CashTexts", &M::CashTexts)
        .field("_Camera", &M::_Camera)
        .field("rotationPos", &M::rotationPos)
        .field("menuCanvas", &M::menuCanvas)
        .field("menuCam", &M::menuCam)
        .field("scrollRect", &M::scrollRect)
        .field("contentPanel", &M::contentPanel)
        .field("parkingSlider", &M::parkingSlider)
        .field("shopMenuReference", &M::shopMenuReference)
        .field("highlighted", &M::highlighted)
        .field("basic", &M::basic)
        .field("ControlButtons", &M::ControlButtons)
        .field("flagProfile", &M::flagProfile)
        .field("nameProfile", &M::nameProfile)
        .field("Stars", &M::Stars)
        .field("RateUsPanel", &M::RateUsPanel)
        .field("RateUsButton", &M::RateUsButton)
        .field("RateUsText", &M::RateUsText)
        .field("RateUsButtonText", &M::RateUsButtonText)
        .field("CheckMark", &M::CheckMark)
        .field("storePageUrl", &M::storePageUrl)
        // modes, levels, loading
        .op("SelectMode", &M::SelectMode)
        .op("SelectMode_2", &M::SelectMode_2)
        .op("FreeMode", &M::FreeMode)
        .op("Mode3_Level", &M::Mode3_Level)
        .op("DelayMatch", &M::DelayMatch)
        .op("LoadScene", &M::LoadScene)
        .op("LoadParkingScene", &M::LoadParkingScene)
        .op("LoadCarriageScene", &M::LoadCarriageScene)
        .op("LoadTrollyScene", &M::LoadTrollyScene)
        .op("LoadTimeModeScene", &M::LoadTimeModeScene)
        .op("LoadUrbanParkingScene", &M::LoadUrbanParkingScene)
        .op("LoadCityModeScene", &M::LoadCityModeScene)
        .op("EnableRefrence", &M::EnableRefrence)
        .op("CoinsText", &M::CoinsText)
        .op("VersusRetry", &M::VersusRetry)
        .op("UpgradeVehicleMenu", &M::UpgradeVehicleMenu)
        .op("StoreCamPos", &M::StoreCamPos)
        .op("MenuCamPos", &M::MenuCamPos)
        .op("loadingScreenHide", &M::loadingScreenHide)
        .op("CloseIndicationPannel", &M::CloseIndicationPannel)
        .op("ExitButton", &M::ExitButton)
        .op("Eventmanager", &M::Eventmanager)
        // unlocks, rewards, ads
        .op("UnlockRacingModeViaAds", &M::UnlockRacingModeViaAds)
        .op("UnlockAllLevelsViaAds", &M::UnlockAllLevelsViaAds)
        .op("EarnFreeCoins", &M::EarnFreeCoins)
        .op("ShowRewardedVideoAd", &M::ShowRewardedVideoAd)
        .op("HandleCarUnlockReward", &M::HandleCarUnlockReward)
        .op("HandleUserEarnedEvent", &M::HandleUserEarnedEvent)
        .op("BannerCheck", &M::BannerCheck)
        .op("show_banner", &M::show_banner)
        .op("show_large_banner", &M::show_large_banner)
        .op("HideSmallBanner", &M::HideSmallBanner)
        .op("MoreGamesButton", &M::MoreGamesButton)
        .op("CloseMoreGamesPanel", &M::CloseMoreGamesPanel)
        .op("AdCounter", &M::AdCounter)
        // energy
        .op("ShowNotEnough", &M::ShowNotEnough)
        .op("IncreaseEnergy", &M::IncreaseEnergy)
        .op("BuyEnergyByCoins", &M::BuyEnergyByCoins)
        // settings, profile, rating, links, exit
        .op("Controls", &M::Controls)
        .op("setControlsColorinSettings", &M::setControlsColorinSettings)
        .op("SoundToggle", &M::SoundToggle)
        .op("SetProfile", &M::SetProfile)
        .op("ActiveProfile", &M::ActiveProfile)
        .op("RateUsStars", &M::RateUsStars)
        .op("OpenURL", &M::OpenURL)
        .op("openUrl", &M::openUrl)
        .op("Exit", &M::Exit);
    // Per mode, from the mode table's rows.
#define TH_MENU_GRID(mode, levelOp, gridOp, buttons, counter, unlockAllButton) \
    f.field(#buttons, &M::buttons)                                             \
        .field(#counter, &M::counter)                                          \
        .field(#unlockAllButton, &M::unlockAllButton)                          \
        .op(#levelOp, &M::levelOp)                                             \
        .op(#gridOp, &M::gridOp);
// Here one include serves both macros, and the operation names are used too. Each token of a row
// gives both the registered name and the member itself, so a new row needs members of exactly
// those names in the class.
#define TH_MENU_LOCK(mode, lock, unlockOp) f.field(#lock, &M::lock).op(#unlockOp, &M::unlockOp);
#include "core/ModeRows.inc"
#undef TH_MENU_GRID
#undef TH_MENU_LOCK
}

}  // namespace th
