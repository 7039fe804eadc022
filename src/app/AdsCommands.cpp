#include "app/AdsCommands.h"

#include <sstream>
#include <vector>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/ads/NativeWebView.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/engine/FieldPath.h"

namespace th {

namespace {

// Splits on any run of whitespace, so blank text gives an empty list.
std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

AdKind KindArg(const std::string& s) {
    auto k = ParseAdKind(s);
    if (!k)
        throw ScriptError{"unknown ad kind '" + s +
                          "' (interstitial, rewarded, rewarded-interstitial, banner, mrec)"};
    return *k;
}

AdErrorCode CodeArg(const std::string& s) {
    auto c = ParseAdErrorCode(s);
    if (!c) throw ScriptError{"unknown ad error code '" + s + "'"};
    return *c;
}

// Accepts whole numbers from 1 up. stoi stops at the first character it cannot use, so comparing
// used with the length rejects "3x". Text that is no number, or is out of range, makes stoi throw,
// which ends in the same ScriptError as "0" or "-2".
int CountArg(const std::string& s) {
    try {
        size_t used = 0;
        int n = std::stoi(s, &used);
        if (used == s.size() && n > 0) return n;
    } catch (const std::exception&) {
    }
    throw ScriptError{"'" + s + "' is not a positive count"};
}

// Like CountArg, but takes fractions and zero. "nan" parses, yet fails the v >= 0 test.
float SecondsArg(const std::string& s) {
    try {
        size_t used = 0;
        float v = std::stof(s, &used);
        if (used == s.size() && v >= 0) return v;
    } catch (const std::exception&) {
    }
    throw ScriptError{"'" + s + "' is not a number of seconds"};
}

// Prints two lines on each call, with "none" where nothing is showing, so a script's output keeps
// the same shape.
void Screen(Console& console, const LocalAdNetwork& net) {
    if (auto ad = net.fullScreenAd())
        console.Print(std::string("ads screen = ") + AdKindName(ad->kind) + " " +
                      FormatFloat(ad->secondsLeft) + " s " +
                      (ad->canClose ? "closable" : "not closable"));
    else
        console.Print("ads screen = none");
    std::string banners;
    for (const auto& b : net.visibleBanners())
        banners += std::string(banners.empty() ? "" : " ") + AdKindName(b.kind) + "@" +
                   AdPositionName(b.position);
    console.Print("ads banners = " + (banners.empty() ? std::string("none") : banners));
}

}  // namespace

void AddAdsCommands(Console& console) {
    console.AddCommand("ads", [&console](const std::string& args) {
        LocalAdNetwork& net = LocalAdNetwork::Get();
        std::vector<std::string> w = Words(args);
        // With no arguments the verb is empty and the command falls through to the usage error.
        const std::string verb = w.empty() ? "" : w[0];
        if (verb == "fill" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
            net.settings.fill = w[1] == "on";
        } else if (verb == "fail" && w.size() == 3 && w[2] == "none") {
            // This form has to be tested before the general one below, which would pass "none" to
            // CodeArg as an error code.
            net.ClearFailures(KindArg(w[1]));
        } else if (verb == "fail" && (w.size() == 3 || w.size() == 4)) {
            // CountArg returns only positive numbers, so -1 for a missing count cannot be mistaken
            // for a typed one.
            net.FailLoads(KindArg(w[1]), CodeArg(w[2]), w.size() == 4 ? CountArg(w[3]) : -1);
        } else if (verb == "faildisplay" && w.size() == 3) {
            net.FailNextDisplay(KindArg(w[1]), CodeArg(w[2]));
        } else if (verb == "loadtime" && w.size() == 2) {
            net.settings.loadSeconds = SecondsArg(w[1]);
        } else if (verb == "watch" && w.size() == 1) {
            if (!net.fullScreenAd()) throw ScriptError{"no advert on screen"};
            // The advert is played to its end before it is closed.
            net.WatchToEnd();
            net.Close();
        } else if (verb == "close" && w.size() == 1) {
            // Fetched before the attempt to close, because the message for a refused close names
            // its kind.
            auto ad = net.fullScreenAd();
            if (!ad) throw ScriptError{"no advert on screen"};
            if (!net.Close())
                throw ScriptError{std::string("the ") + AdKindName(ad->kind) +
                                  " shows no close control yet"};
        } else if (verb == "click" && w.size() == 1) {
            if (!net.fullScreenAd()) throw ScriptError{"no advert on screen"};
            net.Click();
        } else if (verb == "screen" && w.size() == 1) {
            Screen(console, net);
        } else if (verb == "webview" && w.size() == 2 && w[1] == "ok") {
            NativeWebView::getInstance().SetFailure("");
        } else if (verb == "webview" && w.size() >= 3 && w[1] == "fail") {
            // Cuts the message from the raw text instead of the words, so its inner spacing
            // survives. In "webview fail no  network", "fail" starts at 8, so the message starts
            // at 8 + 5 = 13. The three-word minimum guarantees there is text after it.
            std::string error = args.substr(args.find("fail") + 5);
            NativeWebView::getInstance().SetFailure(error);
        } else {
            throw ScriptError{
                "ads fill on|off, fail <kind> <code> [<count>]|none, faildisplay <kind> <code>, "
                "loadtime <seconds>, watch, close, click, screen, webview ok|fail <error>"};
        }
    });
    // "check" sets the result that the dependency check is to give, parsed from the status name.
    console.AddCommand("analytics", [&console](const std::string& args) {
        std::vector<std::string> w = Words(args);
        if (w.size() == 2 && w[0] == "check") {
            auto status = ParseDependencyStatus(w[1]);
            if (!status) throw ScriptError{"unknown dependency status '" + w[1] + "'"};
            LocalAnalytics::Get().SetCheckResult(*status);
        } else if (w.size() == 1 && w[0] == "wait") {
            LocalAnalytics::Get().WaitForChecks();
            // The frame runs only after the wait has returned, and before the script's next line.
            console.RunFrames(1);
        } else {
            throw ScriptError{"analytics check <status>, analytics wait"};
        }
    });
}

}  // namespace th
