#pragma once
// Records every level run of the gameplay scene and plays recordings back. It is the player's
// car's DriveTap (CarController.h): a run begins at the first fixed step of a new player car in
// the gameplay scene and ends at the level's outcome (won or failed). At the outcome the run is
// written under the data folder as that level's last run, and as its best run when it won in
// fewer steps than the best one kept; the older files of the level are replaced, so each level
// holds two at most ("<mode>-<level>-last.rpl", "...-best.rpl" in the folder KeepIn names).
//
// Playing a recording loads its level, with its vehicle, and drives the player's car with the
// recorded steps: the level's rules judge and pay the run as they did the first time.
//
//   ReplayDirector::Install();                 // once, by the app's wiring
//   std::string why;
//   if (!ReplayDirector::Get().Play(bytes, &why)) ...   // refused: why says so
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/Handle.h"
#include "platform/vehicle/CarController.h"
#include "replay/Recording.h"

namespace th {

class ReplayDirector : public DriveTap {
public:
    static ReplayDirector& Get();
    // Puts the director in as the car's tap (and forgets any run in memory).
    static void Install();
    static void Uninstall();
    // The folder the levels' runs are kept in (the app's "<data folder>/replays"); empty, the
    // default, keeps none.
    static void KeepIn(const std::string& folder);

    // The run being recorded, or the last one when none is (nothing before the first run).
    const Recording* CurrentOrLast() const;
    // The level's kept run: "last" or "best"; nothing when none was kept (or no data folder).
    std::optional<Recording> Kept(int mode, int level, const std::string& which) const;
    static std::string KeptPath(int mode, int level, const std::string& which);

    // Checks a recording against this game: the reason it is refused, or nothing.
    static std::optional<std::string> Check(const Recording& r);
    // Decodes and checks a recording's bytes; nothing, with the reason, when refused.
    static std::optional<Recording> Open(const std::string& bytes, std::string* why);
    // Loads the recording's level (at the end of the frame) and plays it back there.
    bool Play(const std::string& bytes, std::string* why);
    void Play(Recording r);
    // A recording is being played (or waits for its level to load).
    bool playing() const { return playing_.has_value() || armed_.has_value(); }
    // Steps played or recorded in the current run.
    int step() const { return step_; }

    // "Show Me": reloads the level in play with the autopilot at the wheel from the moment the
    // controls open; the run is judged but pays nothing, and two seconds after it reached the
    // goal the level loads again for the player's retry.
    void ShowMe();
    bool showing() const { return demo_; }
    // Failures of a level in this session, counted at each failed outcome of the player's run.
    int Failures(int mode, int level) const;

    // Told at every run's outcome, after the run was kept (tests, Show me, the ghost's times).
    std::function<void(const Recording&)> onOutcome;
    // Told when a recorded run of the gameplay scene begins (the ghost).
    std::function<void()> onRunStart;

    void BeforeStep(CarController& car) override;
    void Input(CarController& car, float& throttle, float& steer, bool& handbrake) override;
    void Pressed(CarController& car, int shift) override;

private:
    void BeginRun(CarController& car);
    void Finish(CarController& car, RunOutcome outcome);
    void Keep(const Recording& r);

    Handle<CarController> car_;
    Recording run_;
    bool recording_ = false;
    bool over_ = false;
    int step_ = 0;
    std::uint8_t pressed_ = 0;
    std::optional<Recording> last_;
    std::map<std::pair<int, int>, int> failures_;
    bool demoArmed_ = false, demo_ = false, demoDriving_ = false;
    int demoAfter_ = 0;                 // steps since the shown drive's outcome
    std::optional<Recording> armed_;    // to play once its level's car starts
    std::optional<Recording> playing_;  // being played
};

}  // namespace th
