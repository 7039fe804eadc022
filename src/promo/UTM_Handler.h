#pragma once
// The promotion module's core (one per game, `Instance`): the item chain that downloads each
// item's picture or video, the per-format lists of what came in, the device checks, the
// full-screen promotions (audio paused and time stopped under them), taps with the referrer
// rewrite and their click event, and the module's log and analytics functions.
//
// Nothing else in the game calls it: UTM_Class starts the server request from its own scene
// object and hands the answer to LoadAndAssignDataByRecursive; the slots (CrossPromition*) read
// the lists and call the show, close and tap operations.
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Registry.h"
#include "promo/UtmData.h"

namespace th {

enum class DebugKind { Log, Warning, Error };

// What a tap opens: a package identifier becomes the store's app-details address for it; any
// referrer already on the link is cut and this game's is appended; spaces go.
std::string RewriteLink(const std::string& link, const std::string& storeAppDetails,
                        const std::string& abbreviation, const std::string& formatName,
                        const std::string& screenName);
// Whether a link may be handed to the system: http(s), or the store's app-details address.
bool LinkMayOpen(const std::string& link, const std::string& storeAppDetails);

class UTM_Handler : public Component {
public:
    static Handle<UTM_Handler> Instance;
    static bool isUTMShowingFullScreenAd;

    // Settings (defaults as created).
    int memoryThreshold = 400;  // MB
    int ROMThreshold = 800;     // MB
    float delayOneSecond = 1;   // the wait between retries, game time
    bool prioritySet_video_then_static = true;
    int maxRewardedVideoLimit = 2;
    int maxInterstitialVideoLimit = 3;
    float lastTimeScale = 1;
    bool lastAudioListenerState = false;
    // The full-screen promotion objects (a picture slot, a video slot each).
    Handle<GameObject> interstitialUTM;
    Handle<GameObject> interstitialVideoUTM;
    Handle<GameObject> rewardedVideoUTM;

    // The format lists.
    std::vector<ImageData> iconList, smartBannerList, nativeList, interstitialList;
    std::vector<VideoData> iconVideoList, bannerVideoList, nativeVideoList, interstitialVideoList,
        rewardedVideoList;
    // Video files to delete when the chain ends (no longer served), and video items held back
    // by the limits, downloaded when a full-screen video of their kind has been shown.
    std::vector<std::string> videosToDelete;
    std::vector<Variables> videosOnDemand;
    // The full-screen video showing (its item, for a tap).
    VideoData currentVideo;

    std::vector<ImageData>& ListOf(UTM_Type t);
    std::vector<VideoData>& ListOf(UTM_Video_Type t);

    // Starts the item chain at item i (the download routines carry it on item by item).
    void LoadAndAssignDataByRecursive(std::shared_ptr<const UTM_Obj_Class> data, int i);
    bool chainRunning() const { return chainRunning_; }

    // Device checks.
    bool IsMemoryLow() const;
    bool IsStorageLow() const;
    // Which items are fetched: a known screen (or none), an allowed address, room in the list.
    bool IsImageDownloadable(const Variables& item, UTM_Type t);
    bool IsVideoDownloadable(const Variables& item, UTM_Video_Type t);
    // The video file of an item: a safe name inside "UTM_Videos".
    static std::string VideoFileName(const Variables& item);
    static std::string VideoFolder();

    // Full-screen promotions.
    bool IsInterstitualUTMLoaded() const { return !interstitialList.empty(); }
    bool IsVideoUTMLoaded() const;  // an interstitial or a rewarded video is there
    void ShowInterstitialUTM();
    void CloseInterstitialUTM();
    void ShowInterstitialVideoUTM();
    void ShowRewardedVideoUTM();
    void CloseVideoUTM();
    // A video first when there is one and the setting says so, else a picture.
    void ShowAnyInterstitialUTM();
    void VideoClicked();

    // A tap: rewrite, open, log "Referral : <link>", the click event.
    // These work with or without a handler in the scene (the menu's tiles use them with no
    // server configured); the log and analytics switches are UTM_Class's.
    static void ButtonClickOpenURL(const std::string& link, const std::string& name,
                                   const std::string& formatName, const std::string& screenName);
    static std::string GetProjectAbbreviation();
    // Opens an authored link as it stands when LinkMayOpen allows it; refuses it with a log
    // line otherwise. True when opened.
    static bool OpenLinkChecked(const std::string& link);
    static void AnalyticsSent(const std::string& name, const EventParameters& parameters = {});
    static void ShowDebugLog(const std::string& text, DebugKind kind = DebugKind::Log);

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(Fields<UTM_Handler>& f);

private:
    Routine ItemChain(std::shared_ptr<const UTM_Obj_Class> data, size_t from);
    void StartFullScreen(GameObject* go);
    void EndFullScreen(GameObject* go);
    void QueueStaleVideos(const UTM_Obj_Class& data);
    void DeleteQueuedVideos();

    long chainId_ = 0;
    bool chainRunning_ = false;
    int spriteSeq_ = 0;
};

}  // namespace th
