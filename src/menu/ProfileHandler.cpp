/*
 * Keeps the player's avatar index and name in Prefs and mirrors them in two photos and two texts,
 * each skipped when unset. Start restores both from the store, while SetProfileImage and
 * SetUsername change one and save it. ShowAvatar also serves as the validity check for an index.
 */
#include "menu/ProfileHandler.h"

#include "keys/SavedKeys.h"
#include "platform/engine/Random.h"
#include "platform/store/Prefs.h"

namespace th {

bool ProfileHandler::ShowAvatar(int index) {
    if (index < 0 || index >= static_cast<int>(Avatars.size())) return false;
    Image* avatar = Avatars[static_cast<size_t>(index)].get();
    if (!avatar) return false;
    if (MainProfilePhoto) MainProfilePhoto->sprite = avatar->sprite;
    if (ProfilePhoto) ProfilePhoto->sprite = avatar->sprite;
    return true;
}

void ProfileHandler::ShowName(const std::string& name) {
    if (MainProfileText) MainProfileText->text = name;
    if (ProfileText) ProfileText->text = name;
}

void ProfileHandler::Start() {
    KeyValueStore& s = Prefs::Get();
    // With nothing saved this picks avatar 0; an index outside the row leaves the photos as they
    // were.
    ShowAvatar(s.GetInt(key::MainProfile, 0));
    // Zero means no name was made up yet; the 5 written below only has to be non-zero to stop
    // later starts from replacing the player's name.
    if (s.GetInt(key::FirstProfile, 0) == 0) {
        std::string name = "Username" + std::to_string(Random::Range(1000, 9999));
        s.SetString(key::OtherName, name);
        s.SetString(key::Username, name);
        s.SetInt(key::FirstProfile, 5);
    }
    ShowName(s.GetString(key::Username, ""));
}

void ProfileHandler::SetProfileImage(int index) {
    // A rejected index is not saved, so the earlier choice survives.
    if (ShowAvatar(index)) Prefs::Get().SetInt(key::MainProfile, index);
}

void ProfileHandler::SetUsername() {
    KeyValueStore& s = Prefs::Get();
    std::string name = inputfield ? inputfield->text : "";
    if (name.empty()) name = s.GetString(key::OtherName, "");
    s.SetString(key::Username, name);
    ShowName(name);
}

}  // namespace th
