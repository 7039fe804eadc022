/*
 * Runs two timed picture rotations and opens the promotion links behind them. Each rotation is a
 * coroutine that waits, changes what is visible and records it in its own shown_. UtmManager
 * toggles whole tile objects, while UTMRefresher swaps the sprite of a single image and uses the
 * recorded index to pick the matching link. Both hand their links to UTM_Handler::OpenLinkChecked.
 */
#include "promo/UtmManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "promo/UTM_Handler.h"

namespace th {

// ---- UtmManager ----

void UtmManager::OnEnable() {
    // A rotation stopped during its wait leaves its tile active, so all tiles are hidden before a
    // new rotation starts.
    for (auto& t : allUtms)
        if (t) t->SetActive(false);
    shown_ = -1;
    StartCoroutine(Rotation());
}

Routine UtmManager::Rotation() {
    while (!allUtms.empty()) {
        shown_ = Random::Range(0, static_cast<int>(allUtms.size()));
        if (auto& t = allUtms[static_cast<size_t>(shown_)]) t->SetActive(true);
        co_await WaitForSeconds{showTime};
        if (auto& t = allUtms[static_cast<size_t>(shown_)]) t->SetActive(false);
    }
}

void UtmManager::OpenLink(std::string link) {
    UTM_Handler::OpenLinkChecked(link);
}

void UtmManager::Close() {
    gameObject()->SetActive(false);
}

void UtmManager::Reflect(Fields<UtmManager>& f) {
    f.field("allUtms", &UtmManager::allUtms)
        .field("AD_NUM", &UtmManager::AD_NUM)
        .field("showTime", &UtmManager::showTime)
        .op("OpenLink", &UtmManager::OpenLink)
        .op("Close", &UtmManager::Close);
}

// ---- UTMRefresher ----

void UTMRefresher::Start() {
    Show(0);
    StartCoroutine(Refresh());
}

Routine UTMRefresher::Refresh() {
    for (;;) {
        co_await WaitForSeconds{changeTime};
        Change();
    }
}

// isPriority says whose turn is next. With three pictures, priorityUTM 0, counter 0 and isPriority
// true, successive calls show 0, 1, 0, 2, 0, 0: counter moves only on the other turns and wraps
// from 2 to 0.
void UTMRefresher::Change() {
    const int n = static_cast<int>(utmAllAdsSprite.size());
    if (n == 0) return;
    if (isPriority) {
        isPriority = false;
        Show(priorityUTM);
    } else {
        isPriority = true;
        counter = counter + 1 >= n ? 0 : counter + 1;
        Show(counter);
    }
}

// An index out of range leaves both the picture and shown_ as they were, so OpenCurrentLink keeps
// the index of the last accepted picture.
void UTMRefresher::Show(int index) {
    if (index < 0 || index >= static_cast<int>(utmAllAdsSprite.size())) return;
    shown_ = index;
    if (Image* img = utmImageSprite.get())
        img->sprite = utmAllAdsSprite[static_cast<size_t>(index)];
}

// utmLinks may be shorter than the picture list; a picture without a link opens nothing.
void UTMRefresher::OpenCurrentLink() {
    if (shown_ >= 0 && shown_ < static_cast<int>(utmLinks.size()))
        UTM_Handler::OpenLinkChecked(utmLinks[static_cast<size_t>(shown_)]);
}

void UTMRefresher::Reflect(Fields<UTMRefresher>& f) {
    f.field("utmAllAdsSprite", &UTMRefresher::utmAllAdsSprite)
        .field("utmLinks", &UTMRefresher::utmLinks)
        .field("utmImageSprite", &UTMRefresher::utmImageSprite)
        .field("priorityUTM", &UTMRefresher::priorityUTM)
        .field("counter", &UTMRefresher::counter)
        .field("isPriority", &UTMRefresher::isPriority)
        .field("changeTime", &UTMRefresher::changeTime)
        .op("Change", &UTMRefresher::Change)
        .op("OpenCurrentLink", &UTMRefresher::OpenCurrentLink);
}

// ---- UTM_Testing_Script ----

void UTM_Testing_Script::InverseGameObect(GameObject* object) {
    if (object) object->SetActive(!object->activeSelf());
}

void UTM_Testing_Script::InverseGameObectAt(std::string path) {
    InverseGameObect(Engine::Get().FindPath(path));
}

void UTM_Testing_Script::Reflect(Fields<UTM_Testing_Script>& f) {
    f.op("InverseGameObect", &UTM_Testing_Script::InverseGameObectAt);
}

}  // namespace th
