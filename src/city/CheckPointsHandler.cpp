/*
 * Keeps checkpointCounter as the index of the open checkpoint and moves it on by one for each
 * completion reported by CheckPointsTriggered. The report that arrives while the last entry is
 * open ends the level through CityHandler instead.
 */
#include "city/CheckPointsHandler.h"

#include "audio/VoiceDialogs.h"
#include "city/CityHandler.h"
#include "level/UIManager.h"

namespace th {

namespace {
constexpr int kVoiceLevelDone = 8;
constexpr int kVoiceCheckpoint = 9;

// Out-of-range indexes and empty handles are ignored, so callers need not check a short or empty
// list.
void Show(const std::vector<Handle<GameObject>>& list, int index, bool on) {
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    if (GameObject* go = list[static_cast<size_t>(index)].get()) go->SetActive(on);
}
}  // namespace

void CheckPointsHandler::Start() {
    for (auto& c : checkPoints)
        if (c) c->SetActive(false);
    Show(checkPoints, 0, true);
}

void CheckPointsHandler::OnCheckPointComplete() {
    const int count = static_cast<int>(checkPoints.size());
    // With three checkpoints the counter runs 0, 1, 2 and the third call completes the level. The
    // counter stays put here, so a further call would complete it again; the trigger's one-time
    // firing prevents that.
    if (checkpointCounter + 1 >= count) {
        VoiceDialogs::Play(kVoiceLevelDone);
        if (CityHandler* city = CityHandler::Instance.get()) city->OnCompleteLevel();
        if (UIManager* ui = UIManager::instance.get())
            for (auto& c : ui->Confeti_Particles)
                if (c) c->SetActive(true);
        return;
    }
    checkpointCounter += 1;
    Show(checkPoints, checkpointCounter - 1, false);
    Show(checkPoints, checkpointCounter, true);
    VoiceDialogs::Play(kVoiceCheckpoint);
}

}  // namespace th
