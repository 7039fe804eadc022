// The same level with the same inputs plays the same, frame for frame, whether the frame loop
// runs the work that only serves the view (as in a window) or leaves it out (headless), and from
// one run to the next: every body's position and rotation, bit for bit, every frame from the
// level's load to the autopilot's arrival.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Wiring.h"
#include "city/CinematicCameraManager.h"
#include "city/CityAutopilot.h"
#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "core/PlayerData.h"
#include "keys/SavedKeys.h"
#include "level/LevelAutopilot.h"
#include "level/LevelServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Trace.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/DriveInput.h"
#include "racing/GameHandler.h"
#include "racing/RaceAutopilot.h"
#include "support/GameScenes.h"

namespace th {
namespace {

// The drag race, which has no mode index of its own here.
constexpr int kRace = -1;

// One run: a hash of every body's placement per frame, and how the drive ended.
struct Trajectory {
    std::vector<std::uint64_t> frames;
    std::string ending;
};

std::uint64_t Mix(std::uint64_t h, const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

Trajectory Play(int mode, int level, bool headless) {
    RegisterAllTypes();
    WireGame();
    Prefs::Install(nullptr);
    LevelServices::Reset();
    DriveInput::Reset();
    CityAutopilot::rulesToBreak.clear();
    Random::InitState(12345);
    Trajectory run;
    Trace::SetSink([&](const std::string& ch, const std::string& t) {
        if (ch == "autopilot") run.ending = t;
    });
    const bool city = mode == kModeCity;
    const bool race = mode == kRace;
    PlayerData::SetMode(city ? "CityDrivingSignals" : "Parking");
    if (race) {
        PlayerData::SetMode3Level(level + 1);
        Prefs::Get().SetInt(key::RacingTutorial, 1);
    }
    {
        Engine engine(test::GameScenesConfig());
        engine.SetHeadless(headless);
        auto* gm = engine.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->ModeSelected = mode;
        gm->LevelSelected = level;
        if (race)
            engine.LoadScene(4);
        else
            engine.LoadScene("New Scene");
        auto frame = [&] {
            engine.Frame(1.0f / 60.0f);
            std::uint64_t h = 1469598103934665603ull;
            for (Rigidbody* rb : engine.FindObjectsOfType<Rigidbody>()) {
                const Transform& t = rb->transform();
                Vec3 p = t.position();
                Quat q = t.rotation();
                h = Mix(h, &p, sizeof p);
                h = Mix(h, &q, sizeof q);
            }
            run.frames.push_back(h);
        };
        frame();
        frame();
        std::string why;
        if (race) {
            EXPECT_TRUE(RaceAutopilot::Start("perfect", &why)) << why;
        } else if (city) {
            if (auto* intro = CinematicCameraManager::Instance.get()) intro->SkipButton();
            for (int i = 0; i < 200; ++i)
                frame();
            EXPECT_TRUE(CityAutopilot::Start(&why)) << why;
        } else {
            for (int i = 0; i < 5 * 60 + 10; ++i)
                frame();
            EXPECT_TRUE(LevelAutopilot::Start(&why)) << why;
        }
        run.ending.clear();
        for (int f = 0; f < 8 * 60 * 60 && run.ending.empty(); ++f) {
            frame();
            // A race ends at its result panel.
            if (GameHandler* gh = race ? GameHandler::Instance() : nullptr;
                gh && gh->Refrence[1] && gh->Refrence[1]->activeSelf())
                run.ending = gh->ResultToShow[0]->activeSelf() ? "won" : "lost";
        }
    }
    Trace::SetSink(nullptr);
    DriveInput::Reset();
    return run;
}

struct Case {
    const char* name;
    int mode;
    int level;  // 0-based
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// A parking level, one of each other driven mode (the trolley tows its trailer), a city route
// among the traffic and the pedestrians, and a drag race shifted by the race autopilot.
const Case kCases[] = {
    {"parking_7", kModeParking, 6},
    {"offroad_4", kModeOffRoad, 3},
    {"trolley_2", kModeTrolly, 1},
    {"timed_10", kModeTimeParking, 9},
    {"urban_5", kModeUrbanParking, 4},
    {"city_2", kModeCity, 1},
    {"race_3", kRace, 2},
};

class DeterminismTest : public ::testing::TestWithParam<Case> {};

TEST_P(DeterminismTest, HeadlessPlaysFrameForFrameAsTheWindowAndAsItselfAgain) {
    const Case& c = GetParam();
    Trajectory viewed = Play(c.mode, c.level, false);
    Trajectory headless = Play(c.mode, c.level, true);
    Trajectory again = Play(c.mode, c.level, true);
    EXPECT_EQ(viewed.ending, c.mode == kRace ? "won" : "arrived");
    for (const Trajectory* r : {&headless, &again}) {
        EXPECT_EQ(r->ending, viewed.ending);
        ASSERT_EQ(r->frames.size(), viewed.frames.size());
        for (size_t f = 0; f < viewed.frames.size(); ++f)
            ASSERT_EQ(r->frames[f], viewed.frames[f]) << "bodies differ from frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, DeterminismTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

}  // namespace
}  // namespace th
