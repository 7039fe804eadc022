// The local analytics sink: JSON lines in the data folder, the collection switch, sessions, and
// the dependency check's answer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "platform/analytics/LocalAnalytics.h"
#include "platform/engine/Trace.h"
#include "support/RunGame.h"

namespace th {
namespace {

// The sink is one process-wide object behind LocalAnalytics::Get(), so it is reset on both sides
// of a test to keep events, settings and the clock from leaking into the next one. Trace lines are
// collected in `traced`, which lets a test compare what was traced with what was stored.
class LocalAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sink().Reset();
        Trace::SetSink(
            [this](const std::string& c, const std::string& t) { traced.push_back(c + ": " + t); });
    }
    void TearDown() override {
        // The trace callback holds `this`, so it has to go before the fixture is destroyed.
        Trace::SetSink(nullptr);
        sink().Reset();
    }
    LocalAnalytics& sink() { return LocalAnalytics::Get(); }
    DependencyStatus Check() {
        // Starting from a failure value means a callback that did not run cannot pass for
        // Available.
        DependencyStatus got = DependencyStatus::UnavailableOther;
        sink().CheckAndFixDependenciesAsync([&](DependencyStatus s) { got = s; });
        // The callback writes to the local `got` by reference, so the wait must come before the
        // return.
        sink().WaitForChecks();
        return got;
    }
    std::vector<std::string> traced;
};

TEST_F(LocalAnalyticsTest, EventsAreAppendedAsJsonLinesAndTraced) {
    test::TempDir dir("analytics");
    sink().SetDataDir(dir.str());
    sink().SetAnalyticsCollectionEnabled(true);
    sink().SetUserId("zlsm_szon_895");
    sink().SetUserProperty(AnalyticsService::kUserPropertySignUpMethod, "Google");
    sink().LogEvent("Parking Modeis Started");
    sink().LogEvent("Parking Mode Level 0is Completed");
    EXPECT_EQ(sink().filePath(), dir.str() + "/analytics.jsonl");

    // The sink is still live and nothing has closed or flushed it, so a line must have reached the
    // file by the time LogEvent returns.
    std::ifstream in(sink().filePath());
    std::vector<nlohmann::json> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "Parking Modeis Started");
    EXPECT_EQ(lines[1]["event"], "Parking Mode Level 0is Completed");
    EXPECT_EQ(lines[1]["user_id"], "zlsm_szon_895");
    EXPECT_EQ(lines[1]["user_properties"]["sign_up_method"], "Google");
    EXPECT_EQ(lines[1]["session"], 1);
    EXPECT_TRUE(std::regex_match(lines[0]["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
        << lines[0]["time"];
    EXPECT_EQ(traced, (std::vector<std::string>{"analytics: Parking Modeis Started",
                                                "analytics: Parking Mode Level 0is Completed"}));
}

TEST_F(LocalAnalyticsTest, NothingIsRecordedWhileCollectionIsOff) {
    // Collection is off after the reset in SetUp. An event logged then is dropped rather than
    // queued, so switching collection on later does not bring it back.
    sink().LogEvent("dropped");
    sink().SetAnalyticsCollectionEnabled(true);
    sink().LogEvent("kept");
    sink().SetAnalyticsCollectionEnabled(false);
    sink().LogEvent("dropped too");
    ASSERT_EQ(sink().events().size(), 1u);
    EXPECT_EQ(sink().events()[0].name, "kept");
    // The same switch governs the trace, so dropped events leave no line there either.
    EXPECT_EQ(traced, std::vector<std::string>{"analytics: kept"});
}

TEST_F(LocalAnalyticsTest, AGapLongerThanTheSessionTimeOutStartsANewSession) {
    double now = 100;
    // The clock counts in seconds and reads `now` by reference, so assigning to `now` moves the
    // sink's time.
    sink().SetClock([&] { return now; });
    sink().SetAnalyticsCollectionEnabled(true);
    sink().SetSessionTimeoutDuration(std::chrono::minutes(30));
    // The gaps are 1800, 1801 and 1 seconds against a time-out of 30 minutes, which is 1800
    // seconds. A gap equal to the time-out stays in session 1, one second more opens session 2,
    // and the last event stays there.
    const double at[] = {100, 100 + 1800, 100 + 3600 + 1, 100 + 3600 + 2};
    for (double t : at) {
        now = t;
        sink().LogEvent("e");
    }
    std::vector<int> sessions;
    for (auto& e : sink().events())
        sessions.push_back(e.session);
    EXPECT_EQ(sessions, (std::vector<int>{1, 1, 2, 2}));
}

TEST_F(LocalAnalyticsTest, TheCheckFindsTheSdkAvailableUnlessItCannotWrite) {
    EXPECT_EQ(Check(), DependencyStatus::Available);
    sink().SetDataDir("/nonexistent/trailhead");
    EXPECT_EQ(Check(), DependencyStatus::UnavailablePermission);
    sink().SetCheckResult(DependencyStatus::UnavailableUpdateRequired);
    // A result set by hand wins over the real check: the folder is still unwritable here, yet the
    // answer changes.
    EXPECT_EQ(Check(), DependencyStatus::UnavailableUpdateRequired);
    EXPECT_EQ(sink().checksStarted(), 3);
}

// Opening a FIFO for writing blocks until something opens it for reading, so a plain open would
// hang the caller.
TEST_F(LocalAnalyticsTest, AFifoOrFolderInPlaceOfTheFileIsRefusedWithoutWaiting) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        test::TempDir dir("analytics-fifo");
        const std::string file = dir.str() + "/analytics.jsonl";
        if (fifo)
            ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
        else
            std::filesystem::create_directory(file);
        sink().SetDataDir(dir.str());
        // A watchdog opens the FIFO's other end if the sink waits on it, so a failing run ends.
        std::atomic<bool> done{false}, rescued{false};
        std::thread watchdog([&] {
            // 500 polls of 10 ms give the sink about five seconds before it counts as stuck.
            for (int i = 0; i < 500 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (done || !fifo) return;
            rescued = true;
            // A non-blocking read-only open of a FIFO succeeds at once without a writer, and it
            // releases a writer blocked in its own open.
            const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
            // The read end stays open a moment so the blocked open can finish before it closes.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (fd >= 0) ::close(fd);
        });
        EXPECT_EQ(Check(), DependencyStatus::UnavailablePermission);
        sink().SetAnalyticsCollectionEnabled(true);
        sink().LogEvent("Parking Modeis Started");
        done = true;
        // The join comes before any ASSERT below, because an ASSERT returns early and destroying a
        // thread that is still joinable terminates the program.
        watchdog.join();
        EXPECT_FALSE(rescued) << "the sink waited on the FIFO";
        // Kept in memory and traced all the same.
        ASSERT_EQ(sink().events().size(), 1u);
        EXPECT_EQ(traced.back(), "analytics: Parking Modeis Started");
        // The second pass expects exactly one event, so the first pass's event must be cleared.
        sink().Reset();
        traced.clear();
    }
}

TEST_F(LocalAnalyticsTest, TheGameEndsWithAFifoInPlaceOfTheFile) {
    test::TempDir dir("analytics-game");
    ASSERT_EQ(mkfifo((dir.str() + "/analytics.jsonl").c_str(), 0644), 0);
    // `timeout` ends a game that waits on the FIFO, so a failing run fails instead of hanging.
    // Analytics starts 2.3 s after launch on a device above 2048 MB; a level start logs an event.
    auto r =
        test::RunGame("wait 3\nscene 2\nframes 30\n", dir.str(), "--memory-mb 4096", "timeout 60");
    // `timeout` gives a nonzero status when it has to end the game, so zero also shows that the
    // game quit by itself.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("analytics dependencies: UnavailablePermission"), std::string::npos)
        << r.output;
}

}  // namespace
}  // namespace th
