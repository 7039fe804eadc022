#include "promo/UTM_Handler.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/AudioListener.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/media/Picture.h"
#include "platform/ui/RuntimeSprites.h"
#include "platform/web/FileStorage.h"
#include "platform/web/Reachability.h"
#include "platform/web/Url.h"
#include "platform/web/WebRequest.h"
#include "promo/PromoSettings.h"
#include "promo/UTM_Class.h"

namespace th {

Handle<UTM_Handler> UTM_Handler::Instance;
bool UTM_Handler::isUTMShowingFullScreenAd = false;

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

const char* DownloadedSuffix(UTM_Type t) {
    switch (t) {
        case UTM_Type::icon:
            return " Icon Downloaded";
        case UTM_Type::smartBanner:
            return " Banner Downloaded";
        case UTM_Type::native:
            return " Native Downloaded";
        case UTM_Type::interstitial:
            return " Interstitial Downloaded";
    }
    return " Downloaded";
}

bool ScreenKnown(const std::string& screen) {
    Screen_Name s;
    return screen.empty() || ParseScreenName(screen, &s);
}

}  // namespace

std::string RewriteLink(const std::string& link, const std::string& storeAppDetails,
                        const std::string& abbreviation, const std::string& formatName,
                        const std::string& screenName) {
    std::string out = link;
    if (Lower(link).rfind("com.", 0) == 0) out = storeAppDetails + Lower(link);
    if (size_t at = out.find("&referrer=utm_source"); at != std::string::npos) out.resize(at);
    out += "&referrer=utm_source%3D" + abbreviation + "_" + formatName + "_" + screenName;
    std::erase(out, ' ');
    return out;
}

bool LinkMayOpen(const std::string& link, const std::string& storeAppDetails) {
    for (unsigned char c : link)
        if (c < 0x20 || c == 0x7f) return false;
    if (!storeAppDetails.empty() && link.rfind(storeAppDetails, 0) == 0) return true;
    std::string lower = Lower(link);
    return (lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0) && lower.size() > 8;
}

std::vector<ImageData>& UTM_Handler::ListOf(UTM_Type t) {
    switch (t) {
        case UTM_Type::icon:
            return iconList;
        case UTM_Type::smartBanner:
            return smartBannerList;
        case UTM_Type::native:
            return nativeList;
        case UTM_Type::interstitial:
            return interstitialList;
    }
    return iconList;
}

std::vector<VideoData>& UTM_Handler::ListOf(UTM_Video_Type t) {
    switch (t) {
        case UTM_Video_Type::iconvideo:
            return iconVideoList;
        case UTM_Video_Type::bannervideo:
            return bannerVideoList;
        case UTM_Video_Type::nativevideo:
            return nativeVideoList;
        case UTM_Video_Type::interstitialvideo:
            return interstitialVideoList;
        case UTM_Video_Type::rewardedvideo:
            return rewardedVideoList;
    }
    return iconVideoList;
}

void UTM_Handler::Awake() {
    // The newest handler wins; the module's object outlives scene loads.
    if (UTM_Handler* old = Instance.get(); old && old != this) Engine::Get().Destroy(old);
    Instance.Reset(this);
    Engine::Get().DontDestroyOnLoad(gameObject());
}

void UTM_Handler::OnDestroy() {
    if (Instance.get() == this) Instance.Reset();
    for (auto* list : {&iconList, &smartBannerList, &nativeList, &interstitialList})
        for (const ImageData& d : *list)
            RuntimeSprites::Remove(d.sprite);
    if (isUTMShowingFullScreenAd) {
        AudioListener::SetPause(lastAudioListenerState);
        Time::SetTimeScale(lastTimeScale);
        isUTMShowingFullScreenAd = false;
    }
}

// ---- log and analytics ----

void UTM_Handler::ShowDebugLog(const std::string& text, DebugKind kind) {
    UTM_Class* c = UTM_Class::Instance.get();
    if (!c || !c->debugLog) return;
    switch (kind) {
        case DebugKind::Log:
            Log::Info(text);
            break;
        case DebugKind::Warning:
            Log::Warning(text);
            break;
        case DebugKind::Error:
            Log::Error(text);
            break;
    }
}

void UTM_Handler::AnalyticsSent(const std::string& name, const EventParameters& parameters) {
    UTM_Class* c = UTM_Class::Instance.get();
    if (c && !c->sendAnalytics) return;
    AnalyticsService::Get().LogEventWithParameters(name, parameters);
    std::string line = "Analytics:" + name;
    for (const auto& [k, v] : parameters)
        line += "_parameter_" + k + ":" + v;
    ShowDebugLog(PrintableText(line));
}

std::string UTM_Handler::GetProjectAbbreviation() {
    const PromoSettings& s = PromoSettings::Get();
    auto it = s.projectAbbreviations.find(s.packageIdentifier);
    return it == s.projectAbbreviations.end() ? std::string("NA") : it->second;
}

// ---- device checks ----

bool UTM_Handler::IsMemoryLow() const {
    long mb = Device::AvailableMemoryMB();
    return mb >= 0 && mb <= memoryThreshold;  // unreadable counts as enough
}

bool UTM_Handler::IsStorageLow() const {
    long mb = FileStorage::FreeSpaceMB(FileStorage::persistentDataPath());
    return mb >= 0 && mb <= ROMThreshold;
}

bool UTM_Handler::IsImageDownloadable(const Variables& item, UTM_Type t) {
    const auto& list = ListOf(t);
    if (!ScreenKnown(item.screen) || !RequestAllowed(item.file, nullptr)) return false;
    if (list.size() >= PromoLimits::Get().maxPicturesPerFormat) return false;
    return std::none_of(list.begin(), list.end(),
                        [&](const ImageData& d) { return d.data.id == item.id; });
}

bool UTM_Handler::IsVideoDownloadable(const Variables& item, UTM_Video_Type t) {
    const auto& list = ListOf(t);
    if (!ScreenKnown(item.screen) || !RequestAllowed(item.file, nullptr)) return false;
    if (std::any_of(list.begin(), list.end(),
                    [&](const VideoData& d) { return d.data.id == item.id; }))
        return false;
    size_t limit = t == UTM_Video_Type::interstitialvideo
                       ? static_cast<size_t>(maxInterstitialVideoLimit)
                   : t == UTM_Video_Type::rewardedvideo ? static_cast<size_t>(maxRewardedVideoLimit)
                                                        : PromoLimits::Get().maxSlotVideos;
    if (list.size() < limit) return true;
    if (std::none_of(videosOnDemand.begin(), videosOnDemand.end(),
                     [&](const Variables& v) { return v.id == item.id && v.type == item.type; }) &&
        videosOnDemand.size() < kMaxUtmItems)
        videosOnDemand.push_back(item);
    return false;
}

std::string UTM_Handler::VideoFolder() {
    return FileStorage::Folder("UTM_Videos");
}

std::string UTM_Handler::VideoFileName(const Variables& item) {
    // The title is server text: made a safe name of its own, so the id and ending stay whole.
    return FileStorage::SafeFileName(item.title, 64) + "_ID(" + std::to_string(item.id) + ")_.MP4";
}

void UTM_Handler::QueueStaleVideos(const UTM_Obj_Class& data) {
    // Stale: named by no video item of this answer and held in no list.
    std::string folder = VideoFolder();
    if (folder.empty()) return;
    for (const std::string& file : FileStorage::List(folder)) {
        const std::string path = folder + "/" + file;
        bool served =
            std::any_of(data.UTM_Data.begin(), data.UTM_Data.end(), [&](const Variables& v) {
                return FormatOf(v.type).kind == Format::Video && VideoFileName(v) == file;
            });
        for (auto* list : {&iconVideoList, &bannerVideoList, &nativeVideoList,
                           &interstitialVideoList, &rewardedVideoList})
            served = served || std::any_of(list->begin(), list->end(),
                                           [&](const VideoData& d) { return d.videoPath == path; });
        if (!served) videosToDelete.push_back(path);
    }
}

void UTM_Handler::DeleteQueuedVideos() {
    for (const std::string& path : videosToDelete)
        FileStorage::Remove(path);
    videosToDelete.clear();
}

// ---- the item chain ----

void UTM_Handler::LoadAndAssignDataByRecursive(std::shared_ptr<const UTM_Obj_Class> data, int i) {
    if (!data || i < 0) return;
    StopCoroutine(chainId_);
    chainRunning_ = false;
    if (i == 0) QueueStaleVideos(*data);
    chainId_ = StartCoroutineWithId(ItemChain(std::move(data), static_cast<size_t>(i)));
}

Routine UTM_Handler::ItemChain(std::shared_ptr<const UTM_Obj_Class> data, size_t from) {
    chainRunning_ = true;
    const PromoLimits& limits = PromoLimits::Get();
    for (size_t i = from; i < data->UTM_Data.size(); ++i) {
        const Variables& item = data->UTM_Data[i];
        if (!Reachable(item.file.empty() ? PromoSettings::Get().endpoint : item.file)) {
            ShowDebugLog("Internet Not Available.", DebugKind::Warning);
            break;
        }
        if (IsMemoryLow()) {
            ShowDebugLog("Available Memory Less Then " + std::to_string(memoryThreshold) + "MB",
                         DebugKind::Warning);
            break;
        }
        const Format f = FormatOf(item.type);
        if (f.kind == Format::None) {
            ShowDebugLog("UTM Type " + PrintableText(item.type) + " not defined", DebugKind::Error);
            break;
        }
        if (f.kind == Format::Picture) {
            if (!IsImageDownloadable(item, f.picture)) continue;
            for (int attempt = 1;; ++attempt) {
                AnalyticsSent("UTM_TextureRequest_Send");
                WebRequestSpec spec;
                spec.url = item.file;
                spec.limits = limits.picture;
                const int maxSide = limits.maxPictureSide;
                spec.onWorker = [maxSide](const std::string& body, std::any* payload) {
                    auto pic = std::make_shared<DecodedPicture>();
                    std::string why;
                    if (!DecodePicture(body, maxSide, pic.get(), &why)) return why;
                    *payload = pic;
                    return std::string();
                };
                WebRequest req = WebRequest::Send(std::move(spec));
                co_await WaitUntil{[&req] { return req.isDone(); }};
                const std::string error = PrintableText(req.error());
                if (req.result() == WebResult::ConnectionError) {
                    ShowDebugLog("Network Connection Error (retry - " + std::to_string(attempt) +
                                     " time(s)). Error: " + error,
                                 DebugKind::Warning);
                    if (attempt <= 5) {
                        co_await WaitForSeconds{delayOneSecond};
                        continue;
                    }
                    AnalyticsSent("UTM_TextureRequest_Error", {{"error", error}});
                    break;
                }
                if (req.result() != WebResult::Success) {
                    ShowDebugLog("Texture '" + PrintableText(item.title) +
                                     "' Failed to Download. Error : " + error,
                                 DebugKind::Warning);
                    AnalyticsSent("UTM_TextureRequest_Error", {{"error", error}});
                    break;
                }
                auto pic = std::any_cast<std::shared_ptr<DecodedPicture>>(req.payload());
                // The whole picture, pivot in the centre: an Image stretches it over its slot.
                std::string sprite = std::string("~utm/") + UTM_TypeName(f.picture) + "/" +
                                     std::to_string(++spriteSeq_);
                RuntimeSprites::Put(sprite, pic->width, pic->height, std::move(pic->rgba));
                ListOf(f.picture).push_back({sprite, f.picture, item});
                ShowDebugLog(PrintableText(item.title) + DownloadedSuffix(f.picture));
                AnalyticsSent("UTM_TextureRequest_Successful");
                break;
            }
            continue;
        }
        // A video.
        if (!IsVideoDownloadable(item, f.video)) continue;
        if (IsStorageLow()) {
            ShowDebugLog("Not Enough Storage Available.", DebugKind::Warning);
            continue;
        }
        const std::string folder = VideoFolder();
        const std::string name = VideoFileName(item);
        if (folder.empty()) {
            ShowDebugLog("Video '" + name + "' Failed to Download. Error : no video folder",
                         DebugKind::Warning);
            continue;
        }
        const std::string path = folder + "/" + name;
        if (FileStorage::Exists(path)) {
            ListOf(f.video).push_back({path, f.video, item});
            ShowDebugLog("Video '" + name + "' Already Downloaded");
            continue;
        }
        AnalyticsSent("UTM_VideoRequest_Send");
        WebRequestSpec spec;
        spec.url = item.file;
        spec.saveTo = path;
        spec.limits = limits.video;
        WebRequest req = WebRequest::Send(std::move(spec));
        co_await WaitUntil{[&req] { return req.isDone(); }};
        if (req.result() != WebResult::Success) {
            const std::string error = PrintableText(req.error());
            ShowDebugLog("Video '" + name + "' Failed to Download. Error : " + error,
                         DebugKind::Warning);
            AnalyticsSent("UTM_VideoRequest_Error", {{"error", error}});
            continue;
        }
        ListOf(f.video).push_back({path, f.video, item});
        ShowDebugLog("Video '" + name + "' Downloaded");
        AnalyticsSent("UTM_VideoRequest_Successful");
    }
    DeleteQueuedVideos();
    chainRunning_ = false;
}

// ---- full-screen promotions ----

bool UTM_Handler::IsVideoUTMLoaded() const {
    return !interstitialVideoList.empty() || !rewardedVideoList.empty();
}

void UTM_Handler::StartFullScreen(GameObject* go) {
    lastAudioListenerState = AudioListener::pause();
    lastTimeScale = Time::timeScale();
    AudioListener::SetPause(true);
    Time::SetTimeScale(0);
    go->SetActive(true);
    isUTMShowingFullScreenAd = true;
}

void UTM_Handler::EndFullScreen(GameObject* go) {
    if (go) go->SetActive(false);
    AudioListener::SetPause(lastAudioListenerState);
    Time::SetTimeScale(lastTimeScale);
    isUTMShowingFullScreenAd = false;
}

void UTM_Handler::ShowInterstitialUTM() {
    if (isUTMShowingFullScreenAd || !IsInterstitualUTMLoaded() || !interstitialUTM) return;
    StartFullScreen(interstitialUTM.get());
}

void UTM_Handler::CloseInterstitialUTM() {
    if (!isUTMShowingFullScreenAd) return;
    EndFullScreen(interstitialUTM.get());
}

void UTM_Handler::ShowInterstitialVideoUTM() {
    if (isUTMShowingFullScreenAd || interstitialVideoList.empty() || !interstitialVideoUTM) return;
    StartFullScreen(interstitialVideoUTM.get());
}

void UTM_Handler::ShowRewardedVideoUTM() {
    if (isUTMShowingFullScreenAd || rewardedVideoList.empty() || !rewardedVideoUTM) return;
    StartFullScreen(rewardedVideoUTM.get());
}

void UTM_Handler::ShowAnyInterstitialUTM() {
    bool video = !interstitialVideoList.empty() && interstitialVideoUTM;
    if (video && (prioritySet_video_then_static || !IsInterstitualUTMLoaded()))
        ShowInterstitialVideoUTM();
    else
        ShowInterstitialUTM();
}

void UTM_Handler::CloseVideoUTM() {
    if (!isUTMShowingFullScreenAd) return;
    GameObject* shown = nullptr;
    for (auto* h : {&interstitialVideoUTM, &rewardedVideoUTM})
        if (*h && (*h)->activeSelf()) shown = h->get();
    EndFullScreen(shown);
    // A video held back by the limits takes the place of the one just shown.
    const Format f = FormatOf(currentVideo.data.type);
    if (f.kind != Format::Video || chainRunning_) return;
    auto waiting =
        std::find_if(videosOnDemand.begin(), videosOnDemand.end(),
                     [&](const Variables& v) { return v.type == currentVideo.data.type; });
    if (waiting == videosOnDemand.end()) return;
    auto& list = ListOf(f.video);
    std::erase_if(list, [&](const VideoData& d) { return d.videoPath == currentVideo.videoPath; });
    videosToDelete.push_back(currentVideo.videoPath);
    auto next = std::make_shared<UTM_Obj_Class>();
    next->UTM_Data.push_back(*waiting);
    videosOnDemand.erase(waiting);
    currentVideo = {};
    LoadAndAssignDataByRecursive(std::move(next), 0);
}

void UTM_Handler::VideoClicked() {
    if (currentVideo.videoPath.empty()) return;
    ButtonClickOpenURL(currentVideo.data.link, currentVideo.data.title,
                       UTM_Video_TypeName(currentVideo.typeOf),
                       currentVideo.data.screen.empty() ? "MainMenu" : currentVideo.data.screen);
}

// ---- taps ----

void UTM_Handler::ButtonClickOpenURL(const std::string& link, const std::string& name,
                                     const std::string& formatName, const std::string& screenName) {
    const PromoSettings& s = PromoSettings::Get();
    std::string url =
        RewriteLink(link, s.storeAppDetails, GetProjectAbbreviation(), formatName, screenName);
    if (!OpenLinkChecked(url)) return;
    ShowDebugLog("Referral : " + url);
    AnalyticsSent(name + "_" + screenName + "_" + formatName, {{"CTR", "1"}});
}

bool UTM_Handler::OpenLinkChecked(const std::string& link) {
    if (!LinkMayOpen(link, PromoSettings::Get().storeAppDetails)) {
        Log::Warning("promotion link refused (not a web or store link): " + PrintableText(link));
        return false;
    }
    Device::OpenURL(link);
    return true;
}

void UTM_Handler::Reflect(Fields<UTM_Handler>& f) {
    using H = UTM_Handler;
    f.field("memoryThreshold", &H::memoryThreshold)
        .field("ROMThreshold", &H::ROMThreshold)
        .field("delayOneSecond", &H::delayOneSecond)
        .field("prioritySet_video_then_static", &H::prioritySet_video_then_static)
        .field("maxRewardedVideoLimit", &H::maxRewardedVideoLimit)
        .field("maxInterstitialVideoLimit", &H::maxInterstitialVideoLimit)
        .field("lastTimeScale", &H::lastTimeScale)
        .field("lastAudioListenerState", &H::lastAudioListenerState)
        .field("interstitialUTM", &H::interstitialUTM)
        .field("interstitialVideoUTM", &H::interstitialVideoUTM)
        .field("rewardedVideoUTM", &H::rewardedVideoUTM)
        .op("ShowInterstitialUTM", &H::ShowInterstitialUTM)
        .op("CloseInterstitialUTM", &H::CloseInterstitialUTM)
        .op("ShowInterstitialVideoUTM", &H::ShowInterstitialVideoUTM)
        .op("ShowRewardedVideoUTM", &H::ShowRewardedVideoUTM)
        .op("CloseVideoUTM", &H::CloseVideoUTM)
        .op("ShowAnyInterstitialUTM", &H::ShowAnyInterstitialUTM)
        .op("VideoClicked", &H::VideoClicked);
}

}  // namespace th
