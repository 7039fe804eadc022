#pragma once
// The promotion slots placed on the game's screens.
//   CrossPromitionAD: a picture slot of one format and screen. It shows the downloaded pictures
//     of its format meant for its screen (or for any screen), highest priority first, each for
//     its item's duration (defaultTime when it has none), in turn; with none it shows its
//     authored defaultSprite and a tap opens defaultURL. Counts in real time, so the
//     full-screen interstitial (time stopped under it) still turns.
//   CrossPromitionGeneric: a slot with an authored link that shows its content 2 seconds after
//     it appears.
//   CrossPromitionVideoAD: a video slot: plays the downloaded videos of its format into its
//     Image, 1.5 seconds apart; a file that cannot be played shows the authored poster picture
//     and is noted in the log. As the full-screen interstitial video its close control shows
//     after 6 seconds ("Skip after"); as the rewarded video after 11 ("Reward after "), when
//     the reward counts as earned.
#include <string>

#include "platform/engine/Registry.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "promo/UtmData.h"

namespace th {

class CrossPromitionAD : public Component {
public:
    UTM_Type type = UTM_Type::icon;
    Screen_Name screenName = Screen_Name::MainMenu;
    std::string defaultURL;
    std::string defaultSprite;
    float defaultTime = 3;
    float calculatingTime = 3;  // left before the next picture
    Handle<Image> image;        // the Image on this object when not set

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Shows the next picture (or the default).
    void ShowNext();
    // A tap (bound): the shown item's link and title, or the default link as "Default".
    void OnClick();
    // The interstitial's close control (bound).
    void Close();
    // The item shown (null when the default is).
    const ImageData* shown() const;

    static void Reflect(Fields<CrossPromitionAD>& f);

private:
    int index_ = -1;
    bool hasItem_ = false;
    ImageData item_;
};

class CrossPromitionGeneric : public Component {
public:
    UTM_Generic_Type type = UTM_Generic_Type::icon;
    Screen_Name screenName = Screen_Name::MainMenu;
    std::string link;
    std::string title = "Default";
    Handle<GameObject> content;  // shown after the wait
    float waitTime = 2;

    void OnEnable() override;
    void OnClick();  // bound

    static void Reflect(Fields<CrossPromitionGeneric>& f);

private:
    Routine Reveal();
};

class CrossPromitionVideoAD : public Component {
public:
    UTM_Video_Type type = UTM_Video_Type::iconvideo;
    Screen_Name screenName = Screen_Name::MainMenu;
    std::string posterSprite;    // shown when there is no video, or it cannot be played
    Handle<Image> image;         // the Image on this object when not set
    Handle<VideoPlayer> player;  // on this object (made when missing)
    Handle<Text> countdownText;
    Handle<GameObject> closeButton;
    float skipAfter = 6;
    float rewardAfter = 11;
    float repeatDelay = 1.5f;
    std::string skipText = "Skip after";
    std::string rewardText = "Reward after ";
    bool rewardEarned = false;
    bool showingPoster = false;
    float elapsed = 0;  // real time since the slot appeared

    bool fullScreen() const {
        return type == UTM_Video_Type::interstitialvideo || type == UTM_Video_Type::rewardedvideo;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnClick();  // bound
    void Close();    // bound: the full-screen video's close control

    const VideoData& current() const { return item_; }

    static void Reflect(Fields<CrossPromitionVideoAD>& f);

private:
    Routine PlayRoutine();
    bool PlayNext();
    void ShowPoster(const std::string& why);
    std::string Target() const;

    int index_ = -1;
    VideoData item_;
};

}  // namespace th
