#include "core/GameManager.h"

#include "core/ModeTable.h"
#include "platform/engine/Engine.h"

namespace th {

Handle<GameManager> GameManager::instance;

void GameManager::Awake() {
    // The newest manager wins: the older component goes, this one survives loads.
    if (GameManager* old = instance.get(); old && old != this) Engine::Get().Destroy(old);
    instance = Handle<GameManager>(this);
    Engine::Get().DontDestroyOnLoad(gameObject());
}

void GameManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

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
        .field("isKinematic", &GameManager::isKinematic);
}

}  // namespace th
