/*
 * Times the splash, counts the launch and starts loading the menu, while keeping one current
 * instance reachable through Ins(). Start schedules init, which saves the count and then loads
 * scene 1. On destruction the values move to a static placeholder, so Ins() never returns null.
 */
#include "core/SplashManager.h"

#include "core/PlayerData.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldPath.h"
#include "platform/engine/Log.h"

namespace th {

namespace {

SplashManager& Placeholder() {
    static SplashManager placeholder;
    return placeholder;
}

}  // namespace

SplashManager*& SplashManager::Current() {
    static SplashManager* current = &Placeholder();
    return current;
}

SplashManager* SplashManager::Ins() {
    return Current();
}

void SplashManager::OnDestroy() {
    live_ = false;
    // A splash that is not the current one must not overwrite the values others read.
    if (Current() != this) return;
    SplashManager& p = Placeholder();
    p.loadingTime = loadingTime;
    p.sessionCount = sessionCount;
    p.loading = loading;
    Current() = &p;
}

void SplashManager::Start() {
    // A second splash does not take over while the current one is live.
    if (!Ins()->live()) Current() = this;
    if (versioncode_text) versioncode_text->text = "Version " + Device::AppVersion();
    Log::Info("Loading Time:" + FormatFloat(loadingTime));
    Invoke([this] { init(); }, loadingTime);
    sessionCount = PlayerData::SessionCount();
}

void SplashManager::init() {
    // The flag is set below, so a repeated call neither counts nor loads again.
    if (loading) return;
    sessionCount = sessionCount + 1;
    PlayerData::SetSessionCount(sessionCount);
    loading = true;
    ShowNextLevel();
}

void SplashManager::ShowNextLevel() {
    Engine::Get().LoadSceneAsync(1);
}

void SplashManager::Reflect(Fields<SplashManager>& f) {
    f.field("versioncode_text", &SplashManager::versioncode_text)
        .field("loadingTime", &SplashManager::loadingTime)
        .field("sessionCount", &SplashManager::sessionCount)
        .field("loading", &SplashManager::loading)
        .op("init", &SplashManager::init)
        .op("ShowNextLevel", &SplashManager::ShowNextLevel);
}

}  // namespace th
