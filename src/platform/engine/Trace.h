#pragma once
// Trace lines: calls of the game into its services, printed by console runs as
// "<channel>: <text>" ("ad: ShowInterstitialAd", "adnet: load interstitial",
// "analytics: Parking Modeis Started", "audio: voice 8", "link: <url>"). Outside checks read
// them, so each service keeps its texts stable. With no sink attached, nothing is printed.
#include <functional>
#include <string>

namespace th {

class Trace {
public:
    using Sink = std::function<void(const std::string& channel, const std::string& text)>;
    static void Emit(const std::string& channel, const std::string& text);
    static void SetSink(Sink sink);  // one sink; null removes it
};

}  // namespace th
