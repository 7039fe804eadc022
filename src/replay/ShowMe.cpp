/*
 * Decides when the button shows, takes the coins for a press and hands the level to the director;
 * it also registers the replay components.
 */
#include "replay/ShowMe.h"

#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "core/PlayerData.h"
#include "keys/SavedKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Trace.h"
#include "replay/ReplayDirector.h"
#include "replay/ReplayGhost.h"
#include "replay/ReplayViewer.h"

namespace th {

bool ShowMe::Offered() {
    const PlayChoice play = GameManager::Playing();
    if (play.mode == kModeCity || play.mode == kModeFreeDrive) return false;
    // A setting that was never saved reads as 1, so the offer starts switched on.
    if (PlayerData::ReadInt(key::ShowMeOffered, 1) != 1) return false;
    return ReplayDirector::Get().Failures(play.mode, play.level) >= 2;
}

void ShowMe::Update() {
    if (GameObject* b = button.get(); b && b->activeSelf() != Offered()) b->SetActive(Offered());
}

void ShowMe::Press() {
    // Tested again because the button's visibility is only as fresh as the last Update.
    if (!Offered()) return;
    if (!PlayerData::SpendCoins(kPrice)) {
        Trace::Emit("replay", "show me needs " + std::to_string(kPrice) + " coins");
        return;
    }
    ReplayDirector::Get().ShowMe();
}

void RegisterReplayTypes() {
    Registry::Get().Add<ShowMe>("ShowMe");
    Registry::Get().Add<ReplayViewer>("ReplayViewer");
    Registry::Get().Add<ReplayGhost>("ReplayGhost");
}

}  // namespace th
