// The wiring place and the report of a call by name that finds nothing.
#include <gtest/gtest.h>

#include "app/Wiring.h"
#include "menu/BoundCall.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/TestComponents.h"

namespace th::test {
namespace {

// Each test gets its own Engine but shares the static missing-call handler, which some tests swap
// for one that refers to their local variables. TearDown therefore always installs a handler that
// turns a miss into a test failure.
class BoundCallTest : public ::testing::Test {
protected:
    BoundCallTest() { RegisterTestTypes(); }
    void TearDown() override {
        // Back to the guard every test of this binary runs under.
        Registry::SetMissingCallHandler([](const std::string& what) {
            ADD_FAILURE() << "call by name found nothing: " << what;
        });
    }
    Engine engine;
};

TEST_F(BoundCallTest, AnOperationThatIsThereRuns) {
    auto* rec = engine.CreateObject("R")->AddComponent<Recorder>();
    EXPECT_TRUE(BoundCall::On(rec, "Bump"));
    // On takes a component in hand, while First finds one by its type name. Both reach the same
    // recorder, so the count is 1 + 2 = 3.
    EXPECT_TRUE(BoundCall::First("Recorder", "Add", OpArg{2}));
    EXPECT_EQ(rec->count, 3);
}

TEST_F(BoundCallTest, ARenamedOperationIsReportedNotSkipped) {
    auto* rec = engine.CreateObject("R")->AddComponent<Recorder>();
    std::vector<std::string> reported;
    // Replaces the failing handler, since the misses here are expected.
    Registry::SetMissingCallHandler([&](const std::string& what) { reported.push_back(what); });
    EXPECT_FALSE(BoundCall::On(rec, "Bumped"));
    EXPECT_FALSE(BoundCall::First("Recorder", "Added", OpArg{2}));
    EXPECT_EQ(reported, (std::vector<std::string>{"Recorder.Bumped", "Recorder.Added"}));
    EXPECT_EQ(rec->count, 0);
}

TEST_F(BoundCallTest, TheGameLogsTheMissAsAnError) {
    auto* rec = engine.CreateObject("R")->AddComponent<Recorder>();
    // With a null handler the miss goes to the log, which is read back below.
    Registry::SetMissingCallHandler(nullptr);
    LogCapture log;
    BoundCall::On(rec, "Bumped");
    EXPECT_TRUE(log.Contains("call by name found nothing: Recorder.Bumped"));
}

TEST_F(BoundCallTest, NoInstanceOrATypeNotInThisBuildSkipsQuietly) {
    std::vector<std::string> reported;
    Registry::SetMissingCallHandler([&](const std::string& what) { reported.push_back(what); });
    // The type is registered but no object carries it, so there is nothing to call and no miss to
    // report.
    EXPECT_FALSE(BoundCall::First("Recorder", "Bump"));            // none in the scene
    EXPECT_FALSE(BoundCall::First("NotInThisBuild", "Anything"));  // type not registered
    EXPECT_TRUE(reported.empty());
}

}  // namespace
}  // namespace th::test
