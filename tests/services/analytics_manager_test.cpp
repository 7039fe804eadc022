// The analytics wrapper: when it starts, what it sets up, the worker-thread check, dropping and
// sending events; and the event names the game sends.
#include <gtest/gtest.h>

#include <thread>

#include "services/AnalyticsEvents.h"
#include "services/ServicesFixture.h"

namespace th {
namespace {

// Builds an AnalyticsManager on an engine object, starts it against the local sink and checks what
// reaches that sink and the log. Order matters: Init begins a dependency check that finishes on
// another thread, and a later frame on the main loop writes the outcome to the log, so the helpers
// wait for the check before they run a frame. LogEvent and LogClick are static and find the
// manager themselves. One test installs a service of its own to see which thread does the set-up,
// and the last test compares joined event names without any engine.
class AnalyticsManagerTest : public test::ServicesTest {
protected:
    AnalyticsManager* MakeManager() {
        return engine().CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    }
    // Init, the check on its worker, and the frame that writes the outcome.
    void Start(AnalyticsManager* a) {
        // Init only begins the check. Without the wait that follows, the frame could run before
        // there is an outcome to log.
        a->Init();
        LocalAnalytics::Get().WaitForChecks();
        Frames(1);
    }
    // Names in the order they were sent, so comparing the whole vector catches extra and reordered
    // events as well as missing ones.
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (auto& e : LocalAnalytics::Get().events())
            out.push_back(e.name);
        return out;
    }
};

// The memory limit is exclusive: 2048 does not start and 2049 does. The 4096 MB offline case shows
// that enough memory alone does not start it.
TEST_F(AnalyticsManagerTest, StartsOnlyAbove2048MegabytesAndOnline) {
    struct Case {
        int memoryMB;
        bool offline;
        bool starts;
    } cases[] = {
        {2048, false, false}, {1800, false, false}, {2049, false, true}, {4096, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memoryMB);
        // The framework has already run SetUp once, so each case tears that state down and builds
        // a new one. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        // Memory and reachability are put in place before Start, because Init is what acts on
        // them.
        Device::OverrideSystemMemoryMB(c.memoryMB);
        Device::SetOffline(c.offline);
        AnalyticsManager* a = MakeManager();
        Start(a);
        // Zero checks means a refused device never begins the check at all, which is different
        // from a check that runs and fails.
        EXPECT_EQ(LocalAnalytics::Get().checksStarted(), c.starts ? 1 : 0);
        EXPECT_EQ(a->analyticsInitialized(), c.starts);
        EXPECT_EQ(Has("log: Analytics initialized"), c.starts);
        // Called in the refused cases too, where the event has to vanish without reaching the
        // sink.
        AnalyticsManager::LogEvent("Parking Modeis Started");
        EXPECT_EQ(Sent().size(), c.starts ? 1u : 0u);
    }
}

TEST_F(AnalyticsManagerTest, SetsTheFixedIdentityAndSessionTimeOut) {
    AnalyticsManager* a = MakeManager();
    // The status before Init differs from the one expected after Start, so the later comparison
    // proves that the check wrote it.
    EXPECT_EQ(a->dependencyStatus(), DependencyStatus::UnavailableOther);
    Start(a);
    LocalAnalytics& sink = LocalAnalytics::Get();
    EXPECT_EQ(a->dependencyStatus(), DependencyStatus::Available);
    EXPECT_TRUE(sink.usesDefaultApp());
    EXPECT_TRUE(sink.collectionEnabled());
    EXPECT_EQ(sink.userProperty(AnalyticsService::kUserPropertySignUpMethod), "Google");
    EXPECT_EQ(sink.userId(), "zlsm_szon_895");
    EXPECT_EQ(sink.sessionTimeout(), std::chrono::minutes(30));
}

TEST_F(AnalyticsManagerTest, EventsBeforeTheStartAreDroppedAndAfterItSent) {
    AnalyticsManager* a = MakeManager();
    // Sent before Init. It must be dropped and not queued, so it may not turn up in Sent() after
    // the start.
    AnalyticsManager::LogEvent("Parking Mode Level 3 is Paused");
    Start(a);
    // Start has already logged its outcome. Clearing here leaves only the lines written by the two
    // calls below.
    lines_.clear();
    AnalyticsManager::LogEvent("Parking Mode Level 0is Completed");
    AnalyticsManager::LogClick("More Games");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Parking Mode Level 0is Completed", "More Games"}));
    // LogEvent also writes its name to the log; LogClick does not.
    std::vector<std::string> texts;
    for (auto& l : lines_)
        texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"analytics: Parking Mode Level 0is Completed",
                                               "log: Parking Mode Level 0is Completed",
                                               "analytics: More Games"}));
}

TEST_F(AnalyticsManagerTest, AFailedCheckIsLoggedOnceAndKeepsEventsDropped) {
    // Set before Init, so that the check started there reports this status.
    LocalAnalytics::Get().SetCheckResult(DependencyStatus::UnavailableMissing);
    AnalyticsManager* a = MakeManager();
    Start(a);
    // Extra frames after the outcome was written: a manager that logged the failure on each frame
    // would push the count past 1.
    Frames(10);
    EXPECT_FALSE(a->analyticsInitialized());
    EXPECT_EQ(a->dependencyStatus(), DependencyStatus::UnavailableMissing);
    EXPECT_EQ(Count("log: error: Could not resolve all analytics dependencies: UnavailableMissing"),
              1)
        << Dump();
    AnalyticsManager::LogEvent("City Mode Level2is Completed");
    EXPECT_TRUE(Sent().empty());
}

// A service whose check reports from a thread of its own, and which notes the threads the set-up
// calls come from.
class ThreadedService : public AnalyticsService {
public:
    // Destroying a std::thread that is still joinable ends the program, so the destructor joins
    // too. Join tests joinable first and may therefore run twice.
    ~ThreadedService() override { Join(); }
    void Join() {
        if (worker.joinable()) worker.join();
    }
    // The callback is captured by copy, because the parameter is gone once this call returns while
    // the thread may still be running.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        worker = std::thread([done] { done(DependencyStatus::Available); });
    }
    void UseDefaultApp() override {}
    // This one set-up call stands for the others when the test asks which thread they ran on.
    void SetAnalyticsCollectionEnabled(bool) override { setUpThread = std::this_thread::get_id(); }
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void SetSessionTimeoutDuration(std::chrono::milliseconds) override {}
    void LogEvent(const std::string& name) override { sent.push_back(name); }

    std::thread worker;
    // Written on the worker and read by the test only after Join, so it needs no lock.
    std::thread::id setUpThread;
    std::vector<std::string> sent;
};

TEST_F(AnalyticsManagerTest, TheCheckCompletesOffTheMainLoop) {
    ThreadedService service;
    AnalyticsService::Install(&service);
    AnalyticsManager* a = MakeManager();
    a->Init();
    // Joining finishes the check without running a frame, which exposes the state in between:
    // events are already sent, but the outcome is not yet logged.
    service.Join();
    EXPECT_NE(service.setUpThread, std::this_thread::get_id());
    EXPECT_TRUE(a->analyticsInitialized());
    AnalyticsManager::LogEvent("User Unlocks City Mode");
    EXPECT_EQ(service.sent, std::vector<std::string>{"User Unlocks City Mode"});
    EXPECT_FALSE(Has("log: Analytics initialized")) << "the outcome is logged on the main loop";
    Frames(1);
    EXPECT_TRUE(Has("log: Analytics initialized"));
    // The service is a local object, so its pointer must be replaced before it goes out of scope.
    // The checks above are EXPECTs, which let the test reach this line.
    AnalyticsService::Install(nullptr);
}

TEST_F(AnalyticsManagerTest, TheWrapperIsFoundOnFirstUseAndKeptAcrossLoads) {
    // An empty lookup comes first on purpose: it must not be remembered, or the manager made next
    // would not be found.
    EXPECT_EQ(AnalyticsManager::instance(), nullptr);
    AnalyticsManager* a = MakeManager();
    EXPECT_EQ(AnalyticsManager::instance(), a);
    EXPECT_EQ(a->gameObject()->scene(), &engine().persistentScene());
    std::string err;
    // Loading an empty scene takes the place of a real level change. The manager's object sits in
    // the persistent scene and has to outlive it.
    ASSERT_TRUE(engine().LoadSceneFromText(R"({"objects": []})", "x.json", &err)) << err;
    EXPECT_EQ(AnalyticsManager::instance(), a);
}

TEST(AnalyticsEventsTest, NamesAreJoinedExactly) {
    // Each pair is the built name and the exact text expected, spacing included. A mode the
    // functions do not know gives an empty string. The two unlock functions word modes separately:
    // "TimeModeParking" becomes "Time Mode" in one and "Time Parking Mode" in the other.
    const std::pair<std::string, std::string> cases[] = {
        {AnalyticsEvents::LevelStarted("Parking Mode"), "Parking Modeis Started"},
        {AnalyticsEvents::LevelCompleted("Parking Mode", 0), "Parking Mode Level 0is Completed"},
        {AnalyticsEvents::LevelCompleted("No Mode Found", 12),
         "No Mode Found Level 12is Completed"},
        {AnalyticsEvents::LevelFailed("Offroad Mode", 4), "Offroad Mode Level 4 is Failed"},
        {AnalyticsEvents::LevelPaused("Urban Mode", 29), "Urban Mode Level 29 is Paused"},
        {AnalyticsEvents::CityLevelCompleted(3), "City Mode Level3is Completed"},
        {AnalyticsEvents::ModeUnlocked("OffroadMode"), "User Unlocks Offroad Mode"},
        {AnalyticsEvents::ModeUnlocked("TrollyMode"), "User Unlocks Trolly Mode"},
        {AnalyticsEvents::ModeUnlocked("TimeModeParking"), "User Unlocks Time Mode"},
        {AnalyticsEvents::ModeUnlocked("UrbanModeParking"), "User Unlocks Urban Mode"},
        {AnalyticsEvents::ModeUnlocked("CityDrivingSignals"), "User Unlocks City Mode"},
        {AnalyticsEvents::ModeUnlocked("RacingMode"), ""},
        {AnalyticsEvents::AllLevelsUnlocked("Parking"), "User Unlocks all Levels of Parking Mode"},
        {AnalyticsEvents::AllLevelsUnlocked("OffRoad"), "User Unlocks all Levels of OffRoad Mode"},
        {AnalyticsEvents::AllLevelsUnlocked("TrollyMode"),
         "User Unlocks all Levels of Trolly Mode"},
        {AnalyticsEvents::AllLevelsUnlocked("TimeModeParking"),
         "User Unlocks all Levels of Time Parking Mode"},
        {AnalyticsEvents::AllLevelsUnlocked("UrbanModeParking"),
         "User Unlocks all Levels of Urban Mode"},
        {AnalyticsEvents::AllLevelsUnlocked("CityDrivingSignals"),
         "User Unlocks all Levels of City Driving Mode"},
        {AnalyticsEvents::AllLevelsUnlocked("Racing"), ""},
    };
    for (auto& [got, want] : cases)
        EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace th
