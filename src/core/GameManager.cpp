/*
 * Keeps one manager alive across scene loads and answers from anywhere what is being played. Awake
 * claims the static handle, OnDestroy gives it up, and Playing reads through it, so callers need
 * no manager of their own.
 */
#include "core/GameManager.h"

#include "core/ModeTable.h"
#include "keys/SavedKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/store/Prefs.h"
#include "services/AdsController.h"

namespace th {

Handle<GameManager> GameManager::instance;

void GameManager::Awake() {
    // The newest manager wins: the older component goes, this one survives loads.
    if (GameManager* old = instance.get(); old && old != this) Engine::Get().Destroy(old);
    // Assigned after the old component is told to go, so its OnDestroy cannot leave the handle
    // empty.
    instance = Handle<GameManager>(this);
    Engine::Get().DontDestroyOnLoad(gameObject());
}

void GameManager::Start() {
    // The menu's sound switch stores 1 under "SoundToggle" when all game audio is paused.
    AudioListener::SetPause(
        Prefs::Get().GetInt(key::SoundToggle, SavedKey::IntDefault(key::SoundToggle)) == 1);
}

void GameManager::CounterHandling() {
    int c = AdsCounter;
    AdsCounter = c + 1;
    // c is the count before this click, so 3 and 7 are the fourth and eighth clicks. The count
    // advances even when no ads controller exists.
    if (c == 3 || c == 7) {
        if (AdsController* ads = AdsController::Instance.get()) ads->ShowInterstitialAd();
    }
    if (c == 11) AdsCounter = 0;
}

void GameManager::OnDestroy() {
    // A replaced manager may be destroyed after its successor has registered; the comparison keeps
    // it from clearing the newer handle.
    if (instance.get() == this) instance = nullptr;
}

PlayChoice GameManager::Playing() {
    GameManager* gm = instance.get();
    if (!gm) return {};
    return gm->taken_ ? *gm->taken_ : gm->Choice();
}

// Reads the live choice, not the taken one, so once chaining has written another mode this names
// that mode.
std::string GameManager::Analytics() const {
    return ModeAnalyticsName(ModeSelected);
}

void GameManager::Reflect(Fields<GameManager>& f) {
    f.field("ModeSelected", &GameManager::ModeSelected)
        .field("LevelSelected", &GameManager::LevelSelected)
        .field("CarSelected", &GameManager::CarSelected)
        .field("AdsCounter", &GameManager::AdsCounter)
        .field("AdsCounterPause", &GameManager::AdsCounterPause)
        .field("skiplevel", &GameManager::skiplevel)
        .field("isKinematic", &GameManager::isKinematic)
        .op("CounterHandling", &GameManager::CounterHandling);
}

}  // namespace th
