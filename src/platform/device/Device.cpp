#include "platform/device/Device.h"

#include <unistd.h>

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
}  // namespace

int Device::SystemMemoryMB() {
    if (g_memoryOverride > 0) return g_memoryOverride;
    long pages = sysconf(_SC_PHYS_PAGES);
    long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 4096;
    return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

void Device::OverrideSystemMemoryMB(int mb) {
    g_memoryOverride = mb > 0 ? mb : 0;
}
bool Device::InternetReachable() {
    return !g_offline;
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
    g_linkHandler = std::move(h);
}
void Device::Quit() {
    g_quit = true;
}
bool Device::quitRequested() {
    return g_quit;
}
void Device::ResetQuit() {
    g_quit = false;
}

}  // namespace th
