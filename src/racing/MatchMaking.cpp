/*
 * Runs the opponent search as a chain of delayed calls and stores the player's profile.
 * DirectToMatchMaking starts three shuffles that re-arm themselves until a timer sets StopMatch;
 * the flag shuffle then leads on through FlagIndex, MatchMake and SetOpponentStats to ToGame. The
 * steps pass their results through the widgets: the sprite or text left on screen is what the next
 * step reads back and stores. The profile half works the same way, with the panel's widgets
 * holding an edit until UpdateNameStats writes it.
 */
#include "racing/MatchMaking.h"

#include "audio/_audioClips.h"
#include "core/PlayerData.h"
#include "keys/SavedKeys.h"
#include "menu/MenuHandler.h"
#include "platform/engine/Random.h"
#include "platform/store/Prefs.h"
#include "platform/ui/EventSystem.h"

namespace th {

Handle<MatchMaking> MatchMaking::instance;

namespace {

void SetActive(const Handle<GameObject>& h, bool on) {
    if (GameObject* go = h.get()) go->SetActive(on);
}

// The result points into the caller's list, so it holds only while that list is unchanged; an
// empty list gives null. The upper bound is exclusive: three entries draw index 0, 1 or 2.
const std::string* Draw(const std::vector<std::string>& list) {
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

// The first picture of `pictures` named `name`, or nothing (the image keeps its picture).
void ShowNamed(Image* image, const std::vector<std::string>& pictures, const std::string& name) {
    if (!image) return;
    for (const std::string& p : pictures)
        if (p == name) {
            image->sprite = p;
            return;
        }
}

}  // namespace

// A country's position is its index, which NameList and the stored opponent flag both use.
// Reordering or inserting in the middle would pair flags with other name lists.
const std::vector<std::string>& MatchMaking::Countries() {
    static const std::vector<std::string> names{"America",  "Pakistan", "India",  "Canada",
                                                "UAE",      "Russia",   "France", "Iraq",
                                                "Malaysia", "Brazil",   "Turkey"};
    return names;
}

// The comparison is exact, case included: "India" gives 2, "india" gives -1.
int MatchMaking::CountryIndex(const std::string& flagName) {
    const auto& c = Countries();
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i] == flagName) return static_cast<int>(i);
    return -1;
}

const std::vector<std::string>* MatchMaking::NameList(int index) {
    // Matched to Countries() by position alone, so both must keep one order: index 4, "UAE", draws
    // its names from Saudia. A new country also needs the bound of 11 below raised.
    const std::vector<std::string>* lists[] = {
        &USA, &PAK, &IND, &Canada, &Saudia, &Russia, &France, &Iraq, &Malayasia, &Brazil, &Turkey};
    return index >= 0 && index < 11 ? lists[index] : nullptr;
}

void MatchMaking::Awake() {
    instance = Handle<MatchMaking>(this);
}

void MatchMaking::OnDestroy() {
    // Cleared only while it still refers to this object, so an older screen destroyed late does
    // not wipe out the registration of a newer one.
    if (instance.get() == this) instance = {};
}

// ---- search ----

void MatchMaking::ShowPlayerSide() {
    ShowNamed(FlagPlayer.get(), Flag, PlayerData::PlayerFlag());
    ShowNamed(AvatarPlayer.get(), Avatar, PlayerData::ReadString(key::PlayerAvatar));
    if (Text* t = PlayerName.get()) t->text = PlayerData::PlayerName();
}

// Each shuffle draws at once and then every 0.2 s beside the stop timer, so a wait of 4 seconds
// gives about 20 pictures of each kind.
void MatchMaking::DirectToMatchMaking() {
    ShowPlayerSide();
    SprittingImage();
    SprittingAvatar();
    SprittingFlag();
    value = Random::Range(3, 6);  // 3, 4 or 5 seconds
    Invoke([this] { StopMatching(); }, static_cast<float>(value));
}

void MatchMaking::SprittingImage() {
    // Tested before the draw, so a tick still pending when the search stops changes nothing and
    // the last picture stays.
    if (StopMatch) return;
    if (const std::string* p = Draw(Images))
        if (Image* img = OpponentImage.get()) img->sprite = *p;
    Invoke([this] { SprittingImage(); }, 0.2f);
}

void MatchMaking::SprittingAvatar() {
    if (StopMatch) return;
    if (const std::string* p = Draw(Avatar))
        if (Image* img = OpponentAvatar.get()) img->sprite = *p;
    // Re-arms even when nothing could be drawn. The sprite standing when this loop ends is the one
    // SetOpponentStats stores for the race.
    Invoke([this] { SprittingAvatar(); }, 0.2f);
}

// The one shuffle that does more than end on StopMatch: it changes the waiting text and goes on to
// settle the country from the flag on show, without re-arming.
void MatchMaking::SprittingFlag() {
    if (StopMatch) {
        if (GameObject* w = WaitingText.get())
            if (Text* t = w->GetComponentInChildren<Text>(true))
                t->text = "GETTING YOUR MATCH STARTED!!!";
        FlagIndex();
        return;
    }
    if (const std::string* p = Draw(Flag))
        if (Image* img = Flagopponent.get()) img->sprite = *p;
    Invoke([this] { SprittingFlag(); }, 0.2f);
}

void MatchMaking::SprittingRank() {
    if (StopMatch || OpponentRankBar.empty()) return;
    RankIndex = Random::Range(0, static_cast<int>(OpponentRankBar.size()));
    for (auto& b : OpponentRankBar)
        SetActive(b, false);
    // The draw covers the whole list but the bar lit is capped at index 7: with ten bars, draws of
    // 7, 8 and 9 all light bar 7. RankIndex keeps the uncapped draw.
    size_t shown = static_cast<size_t>(std::min(RankIndex, 7));
    if (shown < OpponentRankBar.size()) SetActive(OpponentRankBar[shown], true);
    Invoke([this] { SprittingRank(); }, 0.2f);
}

void MatchMaking::StopMatching() {
    // Must be set before SprittingFlag is called below, which would otherwise draw another flag
    // instead of taking its stop branch.
    StopMatch = true;
    _audioClips::Play(_audioClips::kOpponentFound);
    SprittingFlag();
}

// Works the country out from the sprite's name, since the shuffle keeps no index of what it drew:
// "Brazil" on show gives 9.
void MatchMaking::FlagIndex() {
    if (Image* img = Flagopponent.get()) {
        int i = CountryIndex(img->sprite);
        if (i >= 0) indexflag = i;  // a flag outside the table keeps the previous country
    }
    MatchMake();
}

// An empty name list leaves the text as it was. The name goes only to the label here;
// SetOpponentStats reads it from there a second later, so the label must not be changed in
// between.
void MatchMaking::MatchMake() {
    PlayerData::SetFlagOpponent(indexflag);
    if (const std::vector<std::string>* names = NameList(indexflag))
        if (const std::string* n = Draw(*names))
            if (Text* t = OpponentName.get()) t->text = *n;
    Invoke([this] { SetOpponentStats(); }, 1.0f);
}

void MatchMaking::SetOpponentStats() {
    // A missing label or avatar image stores an empty string, replacing what an earlier search
    // left.
    PlayerData::WriteString(key::OpponentName, OpponentName ? OpponentName->text : std::string());
    PlayerData::SetFlagOpponent(indexflag);
    PlayerData::WriteString(key::OpponentAvatar,
                            OpponentAvatar ? OpponentAvatar->sprite : std::string());
    Invoke([this] { ToGame(); }, 1.0f);
}

void MatchMaking::ToGame() {
    // Without a menu in the scene the search simply ends here and no race is loaded.
    if (MenuHandler* m = MenuHandler::Instance()) m->LoadScene(MenuHandler::kRaceScene);
}

// ---- profile ----

void MatchMaking::EditStats() {
    if (InputField* in = Getname.get()) in->gameObject()->SetActive(true);
}

// Both branches fill Showname before UpdateNameStats, which takes the name from that label and not
// from the input field. Any typed text counts, even a single space. Only a typed name closes the
// input field.
void MatchMaking::UpdateName() {
    InputField* in = Getname.get();
    std::string typed = in ? in->text : std::string();
    if (!typed.empty()) {
        if (Text* s = Showname.get()) s->text = typed;
        UpdateNameStats();
        if (in) in->gameObject()->SetActive(false);
        if (Text* s = Showname.get()) s->SetEnabled(true);
        count = 0;
    } else {
        // The upper bound is exclusive, so the number runs from 0 to 9998, without padding:
        // "User_7" is possible. Nothing checks whether the name was used before.
        if (Text* s = Showname.get()) s->text = "User_" + std::to_string(Random::Range(0, 9999));
        UpdateNameStats();
    }
    if (MenuHandler* m = MenuHandler::Instance()) m->SetProfile();
    PlayerData::SetPlayerProfile(1);
}

// Saves whatever the panel shows, with an empty string for a missing widget. ShowPlayerSide reads
// the saved values back, so it has to follow the three writes.
void MatchMaking::UpdateNameStats() {
    PlayerData::SetPlayerName(Showname ? Showname->text : std::string());
    PlayerData::SetPlayerFlag(PlayerFlag ? PlayerFlag->sprite : std::string());
    PlayerData::WriteString(key::PlayerAvatar, PlayerAvatar ? PlayerAvatar->sprite : std::string());
    SetActive(ProfilePanel, false);
    ShowPlayerSide();
    if (MenuHandler* m = MenuHandler::Instance()) m->EnableRefrence(0);
}

void MatchMaking::ProfileBack() {
    // Leaving without a saved profile still creates one, from the typed name or a generated one.
    // With a profile already saved, changes on the panel are not written on this way out.
    if (!Prefs::Get().HasKey(key::PlayerProfile)) UpdateName();
    PlayerData::SetPlayerProfile(1);
}

// Opening either list closes the other, so the two never show together; the list's own button is
// hidden while it is open.
void MatchMaking::DropDownFlags(bool On) {
    SetActive(FlagDropDown, On);
    SetActive(FlagButton, !On);
    SetActive(AvatarDropDown, false);
}

void MatchMaking::DropDownAvatar(bool On) {
    SetActive(FlagDropDown, false);
    SetActive(AvatarDropDown, On);
    SetActive(AvatarButton, !On);
}

// One handler serves every flag in the list: the picture comes from whichever object the event
// system has selected. Only the panel's image changes; the choice is stored by UpdateNameStats.
// The list closes even when nothing was selected.
void MatchMaking::SelectedFlagImage() {
    if (GameObject* pressed = EventSystem::Selection())
        if (Image* src = pressed->GetComponent<Image>())
            if (Image* dst = PlayerFlag.get()) dst->sprite = src->sprite;
    DropDownFlags(false);
}

// Works as SelectedFlagImage does, for the avatar.
void MatchMaking::SelectedAvatarImage() {
    if (GameObject* pressed = EventSystem::Selection())
        if (Image* src = pressed->GetComponent<Image>())
            if (Image* dst = PlayerAvatar.get()) dst->sprite = src->sprite;
    DropDownAvatar(false);
}

void MatchMaking::Reflect(Fields<MatchMaking>& f) {
    using M = MatchMaking;
    // Entries are named by strings, so renaming a member in C++ does not rename its entry here.
    f.field("Flag", &M::Flag)
        .field("Avatar", &M::Avatar)
        .field("USA", &M::USA)
        .field("PAK", &M::PAK)
        .field("IND", &M::IND)
        .field("Canada", &M::Canada)
        .field("Saudia", &M::Saudia)
        .field("Russia", &M::Russia)
        .field("France", &M::France)
        .field("Iraq", &M::Iraq)
        .field("Malayasia", &M::Malayasia)
        .field("Brazil", &M::Brazil)
        .field("Turkey", &M::Turkey)
        .field("OpponentRankBar", &M::OpponentRankBar)
        .field("Images", &M::Images)
        .field("Rank", &M::Rank)
        .field("Flagopponent", &M::Flagopponent)
        .field("OpponentImage", &M::OpponentImage)
        .field("OpponentAvatar", &M::OpponentAvatar)
        .field("FlagPlayer", &M::FlagPlayer)
        .field("AvatarPlayer", &M::AvatarPlayer)
        .field("OpponentName", &M::OpponentName)
        .field("PlayerName", &M::PlayerName)
        .field("value", &M::value)
        .field("count", &M::count)
        .field("WaitingText", &M::WaitingText)
        .field("StopMatch", &M::StopMatch)
        .field("RankIndex", &M::RankIndex)
        .field("indexflag", &M::indexflag)
        .field("Getname", &M::Getname)
        .field("Showname", &M::Showname)
        .field("FlagDropDown", &M::FlagDropDown)
        .field("AvatarDropDown", &M::AvatarDropDown)
        .field("FlagButton", &M::FlagButton)
        .field("AvatarButton", &M::AvatarButton)
        .field("PlayerFlag", &M::PlayerFlag)
        .field("PlayerAvatar", &M::PlayerAvatar)
        .field("ProfilePanel", &M::ProfilePanel)
        .op("DirectToMatchMaking", &M::DirectToMatchMaking)
        .op("SprittingImage", &M::SprittingImage)
        .op("SprittingAvatar", &M::SprittingAvatar)
        .op("SprittingFlag", &M::SprittingFlag)
        .op("SprittingRank", &M::SprittingRank)
        .op("StopMatching", &M::StopMatching)
        .op("FlagIndex", &M::FlagIndex)
        .op("MatchMake", &M::MatchMake)
        .op("SetOpponentStats", &M::SetOpponentStats)
        .op("ToGame", &M::ToGame)
        .op("EditStats", &M::EditStats)
        .op("UpdateName", &M::UpdateName)
        .op("UpdateNameStats", &M::UpdateNameStats)
        .op("ProfileBack", &M::ProfileBack)
        .op("DropDownFlags", &M::DropDownFlags)
        .op("DropDownAvatar", &M::DropDownAvatar)
        .op("SelectedFlagImage", &M::SelectedFlagImage)
        .op("SelectedAvatarImage", &M::SelectedAvatarImage);
}

}  // namespace th
