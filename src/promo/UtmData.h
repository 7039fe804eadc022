#pragma once
// The promotion server's records, the formats and screens, and the media kept of them.
#include <string>
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

// One promotion item as the server sends it.
struct Variables {
    int id = 0;
    int priority = 0;
    std::string title;
    std::string file;    // the picture or video to download
    std::string link;    // a store package identifier ("com. ...") or a full link
    std::string type;    // the format (FormatOf)
    std::string screen;  // a Screen_Name, where the item may show
    float duration = 0;

    static void Reflect(Fields<Variables>& f);
};

// The server's answer.
struct UTM_Obj_Class {
    std::vector<Variables> UTM_Data;
};

enum class UTM_Type { icon, smartBanner, native, interstitial };
enum class UTM_Video_Type { iconvideo, bannervideo, nativevideo, interstitialvideo, rewardedvideo };
enum class UTM_Generic_Type { icon, banner, native };
enum class Screen_Name {
    MainMenu,
    ModeSelection,
    SubModeSelection,
    LevelSelection,
    CompletePanel,
    FailPanel,
    QuitPanel,
    PausePanel,
    SettingPanel,
    Store,
    PlayerProfile,
    LoadingScreen,
    Garage,
    DailyTask,
    MoreGamesPanel,
};
// The publisher accounts a build may belong to; the first sends the access token.
enum class UTM_Account { Account1, Account2, Account3, Account4, Account5 };

const char* UTM_TypeName(UTM_Type t);  // "icon", "smartbanner", "native", "interstitial"
const char* UTM_Video_TypeName(UTM_Video_Type t);
const char* UTM_Generic_TypeName(UTM_Generic_Type t);  // "icon", "banner", "native"
const char* Screen_NameText(Screen_Name s);
bool ParseScreenName(const std::string& text, Screen_Name* out);

// The format table: a `type` text is a picture format, a video format or neither.
struct Format {
    enum Kind { None, Picture, Video } kind = None;
    UTM_Type picture = UTM_Type::icon;
    UTM_Video_Type video = UTM_Video_Type::iconvideo;
};
Format FormatOf(const std::string& type);

// A downloaded picture (a runtime sprite) and the item it came with.
struct ImageData {
    std::string sprite;
    UTM_Type typeOf = UTM_Type::icon;
    Variables data;
};

// A downloaded video file and the item it came with.
struct VideoData {
    std::string videoPath;
    UTM_Video_Type typeOf = UTM_Video_Type::iconvideo;
    Variables data;
};

// Bounds on what a server may send.
constexpr size_t kMaxUtmItems = 64;
constexpr size_t kMaxUtmText = 2048;  // of any one text field

// Server text fit for a log line: control characters (a forged line break) become '?'; line
// breaks and tabs stay when asked.
std::string PrintableText(const std::string& text, bool keepLineBreaks = false);

// Reads the server's JSON answer. Items are objects; a field of the wrong type keeps its
// default, texts are cut at kMaxUtmText, items past kMaxUtmItems are dropped (*dropped says
// how many). False with the reason when the body is not JSON or has no list of items.
bool ParseUtmResponse(const std::string& body, UTM_Obj_Class* out, std::string* error,
                      size_t* dropped = nullptr);

}  // namespace th
