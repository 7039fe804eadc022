/*
 * Keeps a small set of process-wide settings and answers queries about the machine from them,
 * turning to sysconf and /proc for memory and routing. Setters replace what a later query returns,
 * so an override or source has to be in place before the query that should see it. Memory is
 * worked out afresh on each call, not cached. Link opening goes through a replaceable handler, and
 * quitting is a flag that the caller polls.
 */
#include "platform/device/Device.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/engine/Log.h"

#ifndef TRAILHEAD_VERSION
#define TRAILHEAD_VERSION "0.1.0"
#endif

namespace th {
namespace {
int g_memoryOverride = 0;
bool g_offline = false;
int g_quality = 2;
bool g_quit = false;
bool g_accelerometer = false;
std::function<void(const std::string&)> g_linkHandler;
std::function<bool()> g_networkState;
std::string g_memInfo = "/proc/meminfo";

// A default route: a line of the routing table whose destination is all zeros, through an
// interface other than loopback (the interface is the first word, or the last for IPv6).
bool HasDefaultRoute(const char* file, size_t destinationField, const std::string& zero,
                     bool interfaceLast) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        // The size test comes first so a blank or short line is never indexed. The IPv4 heading
        // line drops out too, since its second word is not the zero string.
        if (w.size() <= destinationField || w[destinationField] != zero) continue;
        if ((interfaceLast ? w.back() : w.front()) != "lo") return true;
    }
    return false;
}
}  // namespace

int Device::SystemMemoryMB() {
    if (g_memoryOverride > 0) return g_memoryOverride;
    long pages = sysconf(_SC_PHYS_PAGES);
    long size = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 for a value it cannot determine; 4096 MB is then assumed.
    if (pages <= 0 || size <= 0) return 4096;
    // Widened before multiplying, so a 32-bit long cannot overflow: 4194304 pages of 4096 bytes
    // give 16384 MB.
    return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

void Device::OverrideSystemMemoryMB(int mb) {
    g_memoryOverride = mb > 0 ? mb : 0;
}
long Device::AvailableMemoryMB() {
    std::ifstream in(g_memInfo);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = line.substr(0, colon);
        // The lambda takes unsigned char because tolower is undefined for negative char values.
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (key != "memavailable") continue;
        std::istringstream value(line.substr(colon + 1));
        long long kb = -1;
        // The first matching line decides: an unreadable or negative number yields -1, the same
        // answer as a missing file or key.
        if (!(value >> kb) || kb < 0) return -1;
        // Rounds down, so 2047 kB gives 1, and 0 is a real reading, unlike -1.
        return static_cast<long>(kb / 1024);
    }
    return -1;
}

void Device::SetMemInfoFile(const std::string& path) {
    g_memInfo = path.empty() ? "/proc/meminfo" : path;
}

bool Device::InternetReachable() {
    if (g_offline) return false;
    // With no source set the answer is true; SystemNetworkUp is not consulted here. Forced offline
    // wins without calling the source.
    return !g_networkState || g_networkState();
}
bool Device::ForcedOffline() {
    return g_offline;
}
void Device::SetNetworkStateSource(std::function<bool()> source) {
    g_networkState = std::move(source);
}
bool Device::SystemNetworkUp() {
    // /proc/net/route: "Iface Destination ..." with the destination in hex;
    // /proc/net/ipv6_route: the destination first, 32 hex digits.
    return HasDefaultRoute("/proc/net/route", 1, "00000000", false) ||
           HasDefaultRoute("/proc/net/ipv6_route", 0, std::string(32, '0'), true);
}
void Device::SetOffline(bool offline) {
    g_offline = offline;
}
std::string Device::AppVersion() {
    return TRAILHEAD_VERSION;
}
bool Device::HasAccelerometer() {
    return g_accelerometer;
}
void Device::SetHasAccelerometer(bool has) {
    g_accelerometer = has;
}
int Device::QualityLevel() {
    return g_quality;
}
void Device::SetQualityLevel(int level) {
    g_quality = level;
}

void Device::OpenURL(const std::string& url) {
    if (g_linkHandler)
        g_linkHandler(url);
    else
        Log::Info("open link: " + url);
}

void Device::SetLinkHandler(std::function<void(const std::string&)> h) {
    // An empty function brings back the logging fallback in OpenURL.
    g_linkHandler = std::move(h);
}
void Device::Quit() {
    // Stays set until ResetQuit; nothing is shut down here.
    g_quit = true;
}
bool Device::quitRequested() {
    return g_quit;
}
void Device::ResetQuit() {
    g_quit = false;
}

}  // namespace th
