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
    // Plays a recording to be watched (ReplayViewer): the run is judged but pays nothing, counts
    // no progress and is kept nowhere.
    void Watch(Recording r);
    bool watching() const { return watching_ || watchArmed_; }
    // The recording waits for its level's car to start (the step count is still the last run's).
    bool waiting() const { return armed_.has_value(); }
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

    // The drag race's controller tells of its race as it sets it up: the player's car (recorded
    // from its next fixed step), the level (from 0), the vehicle, the opponent drawn, its pace
    // and the figures the upgrades gave the car. Kept as "<kRaceEntry>-<level>-last.rpl".
    void RaceStarts(CarController& car, int level, int vehicle, int opponent, int pace,
                    float topSpeed, float torque);
    // The race being played back, for its controller to set up as recorded; null otherwise.
    const Recording* RaceToPlay() const;
    // The race's result, told by its controller: the run's outcome.
    void RaceOver(CarController& car, bool won);
    // The outcome of a run whose scene judges it outside the level's own panels (the city's
    // route), told by that scene's controller.
    void RunOver(CarController& car, bool won);

    // A button of the driving panel that changes the run besides the shifts (DriveStep::kEngine,
    // kSeatBelt): the scene's controller tells how a press is made, so a played one can be.
    void OnPanelButton(std::uint8_t which, std::function<void()> make);
    // Asked by that button's handler before it acts: true, the press drops (a recording plays
    // and its presses are the run's); false, it acts now, and a recorded run notes it in the next
    // step, where a played run makes it.
    bool HoldPanelButton(std::uint8_t which);

    // The city intro's skip button, asked before it acts: true, the press drops (a recording
    // plays); false, it acts now and a recorded run notes its moment. IntroSkipDue, asked by the
    // intro's controller every frame, is true once at the moment a played run skipped it.
    bool HoldIntroSkip();
    bool IntroSkipDue();

    // Sets the random state as the gameplay scene or the race is built: a played recording's
    // seed, or a fresh one drawn for the run about to be recorded (Install hooks it to the
    // engine's scene building).
    void SceneBuilding(const std::string& scene);

    void BeforeStep(CarController& car) override;
    void Input(CarController& car, float& throttle, float& steer, bool& handbrake) override;
    void Pressed(CarController& car, int shift) override;
    // While a recording plays, the car's own shift presses drop: the recording's are the run's.
    bool Hold(CarController& car, int shift) override;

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
    bool watchArmed_ = false, watching_ = false;
    int demoAfter_ = 0;                 // steps since the shown drive's outcome
    std::optional<Recording> armed_;    // to play once its level's car starts
    std::optional<Recording> playing_;  // being played
    std::uint32_t seed_ = 0;            // the random state the last scene was built with
    Handle<CarController> raceCar_;     // the race's car, told by RaceStarts
    Recording raceSetup_;               // the race's set-up, for its run
    bool race_ = false;                 // the run is a race
    std::map<std::uint8_t, std::function<void()>> panel_;  // how the panel's presses are made
    bool making_ = false;                                  // a held or played press is made
    float sceneStart_ = 0;                                 // game time of the scene's build
    bool sceneRecorded_ = false, scenePlayed_ = false;
    float introSkip_ = -1;   // when the intro was skipped in this scene
    float skipToPlay_ = -1;  // when a played run skips it
};

}  // namespace th
