#pragma once
// The menu's versus matchmaking screen (menu panel 5) and the player's versus profile. A search
// shuffles the opponent's flag, avatar and picture every 0.2 s for 3 to 5 seconds, then fixes
// the opponent: the country of the flag shown last (country table), a name drawn from that
// country's list and the avatar shown last, stored for the race; then it asks the menu's loader
// for the race scene. Nothing goes over a network.
//
// The profile (name, flag and avatar, stored by picture name) is edited on the menu's profile
// panel and shown here, on the race's result panel and in the menu header.
#include <string>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace th {

class MatchMaking : public Component {
public:
    static Handle<MatchMaking> instance;

    std::vector<std::string> Flag;    // picture names; a flag's name is its country's
    std::vector<std::string> Avatar;  // picture names
    std::vector<std::string> USA, PAK, IND, Canada, Saudia, Russia, France, Iraq, Malayasia, Brazil,
        Turkey;
    std::vector<Handle<GameObject>> OpponentRankBar;
    std::vector<std::string> Images;
    std::vector<std::string> Rank;  // authored, read by nothing
    Handle<Image> Flagopponent, OpponentImage, OpponentAvatar;
    Handle<Image> FlagPlayer, AvatarPlayer;
    Handle<Text> OpponentName, PlayerName;
    int value = 0;
    int count = 0;
    Handle<GameObject> WaitingText;
    bool StopMatch = false;
    int RankIndex = 0;
    int indexflag = 0;
    Handle<InputField> Getname;
    Handle<Text> Showname;
    Handle<GameObject> FlagDropDown, AvatarDropDown, FlagButton, AvatarButton;
    Handle<Image> PlayerFlag, PlayerAvatar;
    Handle<GameObject> ProfilePanel;

    // The country table: flag picture names by country index.
    static const std::vector<std::string>& Countries();
    // The country index of a flag picture name, or -1 when it is not in the table.
    static int CountryIndex(const std::string& flagName);
    // The name list of a country index (null outside 0..10).
    const std::vector<std::string>* NameList(int index);

    void Awake() override;
    void OnDestroy() override;

    void DirectToMatchMaking();
    void SprittingImage();
    void SprittingAvatar();
    void SprittingFlag();
    void SprittingRank();
    void StopMatching();
    void FlagIndex();
    void MatchMake();
    void SetOpponentStats();
    void ToGame();
    void EditStats();
    void UpdateName();
    void UpdateNameStats();
    void ProfileBack();
    void DropDownFlags(bool On);
    void DropDownAvatar(bool On);
    void SelectedFlagImage();
    void SelectedAvatarImage();

    static void Reflect(Fields<MatchMaking>& f);

private:
    void ShowPlayerSide();
};

}  // namespace th
