/*
 * Keeps one count of hits left in the static i, shared by the obstacles, and shows it on screen.
 * Collisions and triggers with the player both end in Hit, which lowers the count, starts a
 * three-second crash sign and fails the level below zero. On completion Stars turns what is left
 * into one to three stars, records them and lights them one by one.
 */
#include "level/FailedStatus.h"

#include "audio/VoiceDialogs.h"
#include "core/GameManager.h"
#include "core/LevelStars.h"
#include "core/ModeTable.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace th {

Handle<FailedStatus> FailedStatus::LocalInstance;
int FailedStatus::i = 0;

FailedStatus* FailedStatus::Find() {
    if (!LocalInstance)
        LocalInstance = Handle<FailedStatus>(Engine::Get().FindObjectOfType<FailedStatus>());
    return LocalInstance.get();
}

void FailedStatus::Start() {
    int mode = GameManager::Playing().mode;
    // In other modes i keeps its old value, because a static outlives the scene.
    if (mode != kModeParking && mode != kModeTimeParking) return;
    i = 3;
    if (UIManager* ui = UIManager::instance.get(); ui && ui->Hit_Count)
        ui->Hit_Count->text = std::to_string(i);
}

void FailedStatus::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Player")) Hit();
}

void FailedStatus::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->CompareTag("Player")) Hit();
}

void FailedStatus::Hit() {
    StartCoroutine(HitSign());
    i -= 1;
    UIManager* ui = UIManager::instance.get();
    if (ui && ui->Hit_Count) ui->Hit_Count->text = std::to_string(i);
    // From 3 the hits leave 2, 1, 0 and then -1; zero left still plays on.
    if (i < 0 && ui) ui->Failed();
}

Routine FailedStatus::HitSign() {
    // Each hit runs its own sign: the copy it made goes with it; the first to finish hides the
    // shared crash image.
    Handle<GameObject> sign;
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    if (nsh && nsh->HitWarningSign.valid()) {
        Vec3 at = transform().position() + Vec3{0, HitWarningYPos, 0};
        sign = Handle<GameObject>(
            Engine::Get().Instantiate(nsh->HitWarningSign, at, Quat::Identity()));
    }
    UIManager* ui = UIManager::instance.get();
    if (ui && ui->CrashImage) ui->CrashImage->SetActive(true);
    co_await WaitForSeconds{3.0f};
    // Looked up again because the interface may have gone during the wait.
    ui = UIManager::instance.get();
    if (ui && ui->CrashImage) ui->CrashImage->SetActive(false);
    if (sign) Engine::Get().Destroy(sign.get());
}

void FailedStatus::Stars() {
    // A count of 3 or more gives three stars and 2 gives two; 1, 0 and below still give one.
    int count = i >= 3 ? 3 : (i == 2 ? 2 : 1);
    // The menu's level grid shows the best count of each level.
    LevelStars::Record(GameManager::Playing().mode, GameManager::Playing().level, count);
    StartCoroutine(LightStars(count));
}

Routine FailedStatus::LightStars(int count) {
    // The waits add up, so the stars light 0.2, 0.6 and 1.2 s after the start. There are three
    // entries, so count must not pass 3, which Stars ensures.
    static const float kWaits[] = {0.2f, 0.4f, 0.6f};
    for (int s = 0; s < count; ++s) {
        co_await WaitForSecondsRealtime{kWaits[s]};
        UIManager* ui = UIManager::instance.get();
        if (!ui) co_return;
        if (s < static_cast<int>(ui->YellowStars.size()))
            if (GameObject* star = ui->YellowStars[static_cast<size_t>(s)].get())
                star->SetActive(true);
        VoiceDialogs::Play(VoiceDialogs::kStarLine);
    }
}

}  // namespace th
