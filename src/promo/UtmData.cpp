#include "promo/UtmData.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace th {

void Variables::Reflect(Fields<Variables>& f) {
    f.field("id", &Variables::id)
        .field("priority", &Variables::priority)
        .field("title", &Variables::title)
        .field("file", &Variables::file)
        .field("link", &Variables::link)
        .field("type", &Variables::type)
        .field("screen", &Variables::screen)
        .field("duration", &Variables::duration);
}

const char* UTM_TypeName(UTM_Type t) {
    switch (t) {
        case UTM_Type::icon:
            return "icon";
        case UTM_Type::smartBanner:
            return "smartbanner";
        case UTM_Type::native:
            return "native";
        case UTM_Type::interstitial:
            return "interstitial";
    }
    return "icon";
}

const char* UTM_Video_TypeName(UTM_Video_Type t) {
    switch (t) {
        case UTM_Video_Type::iconvideo:
            return "iconvideo";
        case UTM_Video_Type::bannervideo:
            return "bannervideo";
        case UTM_Video_Type::nativevideo:
            return "nativevideo";
        case UTM_Video_Type::interstitialvideo:
            return "interstitialvideo";
        case UTM_Video_Type::rewardedvideo:
            return "rewardedvideo";
    }
    return "iconvideo";
}

const char* UTM_Generic_TypeName(UTM_Generic_Type t) {
    switch (t) {
        case UTM_Generic_Type::icon:
            return "icon";
        case UTM_Generic_Type::banner:
            return "banner";
        case UTM_Generic_Type::native:
            return "native";
    }
    return "icon";
}

namespace {
constexpr const char* kScreens[] = {
    "MainMenu",      "ModeSelection", "SubModeSelection", "LevelSelection", "CompletePanel",
    "FailPanel",     "QuitPanel",     "PausePanel",       "SettingPanel",   "Store",
    "PlayerProfile", "LoadingScreen", "Garage",           "DailyTask",      "MoreGamesPanel",
};
}  // namespace

const char* Screen_NameText(Screen_Name s) {
    auto i = static_cast<size_t>(s);
    return i < std::size(kScreens) ? kScreens[i] : "MainMenu";
}

bool ParseScreenName(const std::string& text, Screen_Name* out) {
    for (size_t i = 0; i < std::size(kScreens); ++i)
        if (text == kScreens[i]) {
            *out = static_cast<Screen_Name>(i);
            return true;
        }
    return false;
}

Format FormatOf(const std::string& type) {
    Format f;
    static const std::pair<const char*, UTM_Type> pictures[] = {
        {"icon", UTM_Type::icon},
        {"smartbanner", UTM_Type::smartBanner},
        {"native", UTM_Type::native},
        {"interstitial", UTM_Type::interstitial},
    };
    static const std::pair<const char*, UTM_Video_Type> videos[] = {
        {"iconvideo", UTM_Video_Type::iconvideo},
        {"bannervideo", UTM_Video_Type::bannervideo},
        {"nativevideo", UTM_Video_Type::nativevideo},
        {"interstitialvideo", UTM_Video_Type::interstitialvideo},
        {"rewardedvideo", UTM_Video_Type::rewardedvideo},
    };
    for (auto& [text, t] : pictures)
        if (type == text) {
            f.kind = Format::Picture;
            f.picture = t;
            return f;
        }
    for (auto& [text, t] : videos)
        if (type == text) {
            f.kind = Format::Video;
            f.video = t;
            return f;
        }
    return f;
}

namespace {

void ReadText(const nlohmann::json& item, const char* key, std::string* out) {
    auto it = item.find(key);
    if (it == item.end() || !it->is_string()) return;
    *out = it->get<std::string>();
    if (out->size() > kMaxUtmText) out->resize(kMaxUtmText);
}

void ReadInt(const nlohmann::json& item, const char* key, int* out) {
    auto it = item.find(key);
    if (it == item.end()) return;
    if (it->is_number_integer()) {
        auto v = it->get<long long>();
        if (v >= -2147483647LL && v <= 2147483647LL) *out = static_cast<int>(v);
    } else if (it->is_number_unsigned()) {
        auto v = it->get<unsigned long long>();
        if (v <= 2147483647ULL) *out = static_cast<int>(v);
    }
}

void ReadFloat(const nlohmann::json& item, const char* key, float* out) {
    auto it = item.find(key);
    if (it == item.end() || !it->is_number()) return;
    double v = it->get<double>();
    if (std::isfinite(v) && std::fabs(v) < 1e9) *out = static_cast<float>(v);
}

}  // namespace

std::string PrintableText(const std::string& text, bool keepLineBreaks) {
    std::string out = text;
    for (char& c : out) {
        auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && !(keepLineBreaks && (c == '\n' || c == '\t'))) || u == 0x7f) c = '?';
    }
    return out;
}

bool ParseUtmResponse(const std::string& body, UTM_Obj_Class* out, std::string* error,
                      size_t* dropped) {
    // The body is bounded by the request; the parser and the values it makes do not recurse.
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded()) {
        *error = "the answer is not JSON";
        return false;
    }
    if (!j.is_object() || !j.contains("UTM_Data") || !j["UTM_Data"].is_array()) {
        *error = "the answer has no list \"UTM_Data\"";
        return false;
    }
    out->UTM_Data.clear();
    size_t skipped = 0;
    for (const auto& item : j["UTM_Data"]) {
        if (!item.is_object() || out->UTM_Data.size() >= kMaxUtmItems) {
            ++skipped;
            continue;
        }
        Variables v;
        ReadInt(item, "id", &v.id);
        ReadInt(item, "priority", &v.priority);
        ReadText(item, "title", &v.title);
        ReadText(item, "file", &v.file);
        ReadText(item, "link", &v.link);
        ReadText(item, "type", &v.type);
        ReadText(item, "screen", &v.screen);
        ReadFloat(item, "duration", &v.duration);
        out->UTM_Data.push_back(std::move(v));
    }
    if (dropped) *dropped = skipped;
    return true;
}

}  // namespace th
