#pragma once
// Facts about the machine the game runs on, and the few things the game asks of it: memory
// size, network reachability, app version, the graphics quality level, opening a link, quitting.
// Runs may override memory and reachability (--memory-mb, --offline).
#include <functional>
#include <string>

namespace th {

class Device {
public:
    // Physical memory in MB (the override, when set).
    static int SystemMemoryMB();
    static void OverrideSystemMemoryMB(int mb);  // <= 0 clears the override
    // Available memory in MB from the system's memory information (its "memavailable" entry,
    // matched in lower case, in kB, divided by 1024); -1 when it cannot be read.
    static long AvailableMemoryMB();
    // Where that information is read ("/proc/meminfo"; tests point it at a file of their own).
    static void SetMemInfoFile(const std::string& path);
    // Whether the internet is reachable: false when forced offline (--offline), else the
    // network state the source reports (reachable when none is set; the app sets
    // SystemNetworkUp).
    static bool InternetReachable();
    static void SetOffline(bool offline);
    static bool ForcedOffline();
    static void SetNetworkStateSource(std::function<bool()> source);
    // The machine has a default route (IPv4 or IPv6).
    static bool SystemNetworkUp();
    static std::string AppVersion();

    // Whether the device has an accelerometer (tilt steering needs one); the window layer says.
    static bool HasAccelerometer();
    static void SetHasAccelerometer(bool has);

    static int QualityLevel();
    static void SetQualityLevel(int level);

    // Opening a link is reported to the handler (the console prints "link: <url>"; the window
    // also opens web links in the system browser).
    static void OpenURL(const std::string& url);
    static void SetLinkHandler(std::function<void(const std::string&)> h);

    // Asks the app to end after this frame.
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
};

}  // namespace th
