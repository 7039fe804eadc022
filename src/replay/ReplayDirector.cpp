/*
 * Records the player's drive step by step and feeds recorded drives back into the car, as the tap
 * that CarController calls. Play arms a recording and loads its scene, SceneBuilding seeds the
 * random state from it, and BeginRun moves it from armed to playing when the right car first
 * steps. BeforeStep then makes the step's presses, and Input replaces or notes the controls and
 * advances the step count they share. Finish closes the run once, and Keep writes it only if the
 * player drove it. A played run is recorded again too, so its outcome can be reported.
 */
#include "replay/ReplayDirector.h"

#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "core/PlayerData.h"
#include "garage/VehicleUpgrade.h"
#include "keys/SavedKeys.h"
#include "level/LevelAutopilot.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Trace.h"
#include "platform/web/FileStorage.h"

#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace th {

namespace {

const char* OutcomeWord(RunOutcome o) {
    return o == RunOutcome::Won ? "won" : o == RunOutcome::Failed ? "failed" : "unfinished";
}

Pose PoseOf(const CarController& car) {
    return {car.transform().position(), car.transform().rotation()};
}

// Replaces the file's contents; a short write or a failed close counts as failure. The close comes
// first in the return expression so that the descriptor is released even when the write failed.
bool WriteWhole(const std::string& path, const std::string& bytes) {
    std::string error;
    int fd = OpenRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC, &error);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && ok;
}

}  // namespace

ReplayDirector& ReplayDirector::Get() {
    static ReplayDirector director;
    return director;
}

// Assigning a fresh director also drops the callbacks and panel handlers, so those have to be set
// after Install. The folder given to KeepIn is held outside the object and survives.
void ReplayDirector::Install() {
    ReplayDirector& d = Get();
    d = ReplayDirector{};
    CarController::tap = &d;
    Engine::beforeSceneBuild = [](const std::string& scene) { Get().SceneBuilding(scene); };
}

void ReplayDirector::Uninstall() {
    // Another tap may have been put in since, and that one is left in place.
    if (CarController::tap == &Get()) CarController::tap = nullptr;
    Engine::beforeSceneBuild = nullptr;
    Get() = ReplayDirector{};
}

// The pointer leads into the director itself, and the next run overwrites what it points at. A
// finished run is still returned from run_ until another car begins.
const Recording* ReplayDirector::CurrentOrLast() const {
    if (recording_ && !run_.steps.empty()) return &run_;
    return last_ ? &*last_ : nullptr;
}

namespace {
std::string& KeptFolder() {
    static std::string folder;
    return folder;
}
}  // namespace

void ReplayDirector::KeepIn(const std::string& folder) {
    KeptFolder() = folder;
}

// Mode 2, level 0 and "last" give "<folder>/2-1-last.rpl", as the level is numbered from 1 in the
// name. Creates the folder on the way; an empty result means that nothing is kept.
std::string ReplayDirector::KeptPath(int mode, int level, const std::string& which) {
    const std::string& folder = KeptFolder();
    if (folder.empty()) return "";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder + "/" + std::to_string(mode) + "-" + std::to_string(level + 1) + "-" + which +
           ".rpl";
}

// Only decodes and does not run Check, so the result may belong to other content or another format
// version.
std::optional<Recording> ReplayDirector::Kept(int mode, int level, const std::string& which) const {
    std::string path = KeptPath(mode, level, which), bytes, error;
    if (path.empty() || !FileStorage::Exists(path) || !ReadRegularFile(path, &bytes, &error))
        return std::nullopt;
    return Recording::Decode(bytes, nullptr);
}

std::optional<std::string> ReplayDirector::Check(const Recording& r) {
    const ModeInfo* m = FindMode(r.mode);
    if (!m && r.mode != kRaceEntry)
        return "recorded in mode " + std::to_string(r.mode) + ", which this game does not have";
    // Without a running engine the default configuration's content folder is hashed instead.
    const std::string content =
        Engine::Exists() ? Engine::Get().config().contentDir : EngineConfig{}.contentDir;
    return Refusal(r, ContentHash(content), m ? m->levels : Race().levels);
}

std::optional<Recording> ReplayDirector::Open(const std::string& bytes, std::string* why) {
    std::optional<Recording> r = Recording::Decode(bytes, why);
    if (!r) return r;
    if (auto refused = Check(*r)) {
        if (why) *why = *refused;
        return std::nullopt;
    }
    return r;
}

bool ReplayDirector::Play(const std::string& bytes, std::string* why) {
    std::optional<Recording> r = Open(bytes, why);
    if (!r) return false;
    if (!GameManager::instance) {
        if (why) *why = "no game manager to choose the level with";
        return false;
    }
    Play(std::move(*r));
    return true;
}

// The level choice and armed_ must be in place before the scene is built, because SceneBuilding
// takes the seed and the intro skip from armed_. The trace line reads the recording and so comes
// before the move.
void ReplayDirector::Play(Recording r) {
    if (r.mode == kRaceEntry) {
        // The stored race level counts from 1, so a recorded level 0 is written as 1.
        PlayerData::SetMode3Level(r.level + 1);
        PlayerData::WriteInt(key::RaceCurrentTarvo, r.vehicle);
        PlayerData::SetRaceTries(r.opponentPace);
        Trace::Emit("replay", "playing the race level " + std::to_string(r.level + 1));
        armed_ = std::move(r);
        watchArmed_ = false;
        playing_.reset();
        Engine::Get().LoadScene("Race");
        return;
    }
    if (GameManager* gm = GameManager::instance.get()) {
        gm->ModeSelected = r.mode;
        gm->LevelSelected = r.level;
        gm->CarSelected = r.vehicle;
    }
    if (!r.modeWord.empty()) PlayerData::SetMode(r.modeWord);
    Trace::Emit("replay",
                "playing mode " + std::to_string(r.mode) + " level " + std::to_string(r.level + 1));
    armed_ = std::move(r);
    watchArmed_ = false;
    playing_.reset();
    Engine::Get().LoadScene("New Scene");
}

void ReplayDirector::Watch(Recording r) {
    Play(std::move(r));
    // Set after Play, which clears the flag for ordinary playback.
    watchArmed_ = true;
}

void ReplayDirector::ShowMe() {
    // Only a request: BeginRun turns it into demo_ for the next car that steps.
    demoArmed_ = true;
    Trace::Emit("replay", "show me");
    Engine::Get().LoadScene("New Scene");
}

int ReplayDirector::Failures(int mode, int level) const {
    auto it = failures_.find({mode, level});
    return it == failures_.end() ? 0 : it->second;
}

// Runs when a step comes from a car other than car_. It first keeps an unfinished run of the
// player's, then resets the per-run state and decides whether this car is recorded: the race's
// car, or the one the level's handler chose. Other cars leave recording_ false.
void ReplayDirector::BeginRun(CarController& car) {
    if (recording_ && !over_ && !run_.steps.empty() && !demo_ && !playing_) {
        // Left before its outcome (a restart, the menu): still the level's last run.
        last_ = run_;
        Keep(run_);
    }
    car_ = Handle<CarController>(&car);
    step_ = 0;
    pressed_ = 0;
    over_ = false;
    playing_.reset();
    demo_ = demoArmed_;
    demoArmed_ = false;
    demoDriving_ = false;
    demoAfter_ = 0;
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    race_ = raceCar_.get() == &car;
    recording_ = race_ || (nsh && nsh->ChosenCar() == car.gameObject());
    // A race starts from what RaceStarts noted; a level starts empty and is filled in below. The
    // seed and the intro skip were set for the scene, possibly before any car stepped.
    run_ = race_ ? raceSetup_ : Recording{};
    run_.seed = seed_;
    run_.introSkip = introSkip_;
    // A race's recording waits for the race's car; a level's plays on the first car stepping
    // in the loaded scene, or nowhere when that is not the level's car. Watching goes with it.
    watching_ = false;
    if (armed_ && (armed_->mode == kRaceEntry) == race_ && recording_) {
        watching_ = watchArmed_;
        watchArmed_ = false;
        playing_ = std::move(armed_);
        // A moved-from optional still holds a value, so without this reset waiting() would stay
        // true.
        armed_.reset();
    } else if (armed_ && armed_->mode != kRaceEntry) {
        armed_.reset();
        watchArmed_ = false;
    }
    if (!recording_) {
        demo_ = false;
        watching_ = false;
        return;
    }
    if ((demo_ && !race_) || watching_)
        if (UIManager* ui = UIManager::instance.get()) ui->demonstration = true;
    if (!race_) {
        const PlayChoice play = GameManager::Playing();
        run_.mode = play.mode;
        run_.level = play.level;
        run_.vehicle = play.vehicle;
        run_.modeWord = PlayerData::Mode();
    }
    run_.contentHash = ContentHash(Engine::Get().config().contentDir);
    const auto& upgrades = VehicleUpgrade::Published();
    // A vehicle outside the published list keeps four zero upgrade steps.
    if (run_.vehicle >= 0 && static_cast<size_t>(run_.vehicle) < upgrades.size()) {
        const VehicleUpgrade& u = upgrades[static_cast<size_t>(run_.vehicle)];
        int steps[4] = {u.engineUpgradeLevel, u.chipTuningUpgradeLevel, u.exhaustUpgradeLevel,
                        u.bodyUpgradeLevel};
        for (int i = 0; i < 4; ++i)
            run_.upgrades[i] = static_cast<std::uint8_t>(std::clamp(steps[i], 0, 255));
    }
    if (onRunStart) onRunStart();
}

// Uses the same step_ that Input reads later in the step; only Input advances it, so the presses
// and the controls come from one recorded step.
void ReplayDirector::BeforeStep(CarController& car) {
    if (car_.get() != &car) BeginRun(car);
    if (demo_ && !demoDriving_ && car.canControl) {
        std::string why;
        // Set before the start is tried, so a refusal is traced once and not at every step.
        demoDriving_ = true;
        if (!LevelAutopilot::Start(&why)) Trace::Emit("replay", "show me: " + why);
    }
    // Counts from either outcome; 100 steps are two seconds, as 25 are half a second.
    if (demo_ && over_ && ++demoAfter_ == 100) {
        // The way was shown: the player's retry.
        demo_ = false;
        Engine::Get().LoadScene("New Scene");
    }
    if (!playing_ || over_ || static_cast<size_t>(step_) >= playing_->steps.size()) return;
    // The recorded step's presses, where a recording's press was noted; the indicators as lit.
    const std::uint8_t b = playing_->steps[static_cast<size_t>(step_)].buttons;
    if (b & DriveStep::kShiftUp) car.GearShiftUp();
    if (b & DriveStep::kShiftDown) car.GearShiftDown();
    for (std::uint8_t which : {DriveStep::kEngine, DriveStep::kSeatBelt})
        if (auto it = panel_.find(which); (b & which) && it != panel_.end() && it->second) {
            // Lets the press through HoldPanelButton, which would otherwise drop it because a
            // recording is playing.
            making_ = true;
            it->second();
            making_ = false;
        }
    // A button byte of 0x41 gives 0x40 >> 5 = 2; the handbrake bit is masked away.
    car.indicatorsOn = (b & DriveStep::kIndicators) >> DriveStep::kIndicatorsShift;
}

// In playback the references are overwritten with the recorded step, or with zeros once the steps
// run out or while the car may not be controlled. The step is then noted in run_ in either case,
// until the outcome.
void ReplayDirector::Input(CarController& car, float& throttle, float& steer, bool& handbrake) {
    if (car_.get() != &car) BeginRun(car);
    if (!recording_) return;
    if (playing_) {
        DriveStep s;
        if (static_cast<size_t>(step_) < playing_->steps.size())
            s = playing_->steps[static_cast<size_t>(step_)];
        if (!car.canControl) s = DriveStep{};
        throttle = s.throttle;
        steer = s.steer;
        handbrake = (s.buttons & DriveStep::kHandbrake) != 0;
        // The handbrake and the indicators are left out because the step noted below takes them
        // from their present values.
        pressed_ = s.buttons &
                   static_cast<std::uint8_t>(~(DriveStep::kHandbrake | DriveStep::kIndicators));
    }
    if (!over_) {
        // The outcome is looked for before the step is noted, so if it shows at step 500, steps 0
        // to 499 are stored and outcomeStep is 500. A race skips the level's panels and ends
        // through RaceOver.
        if (UIManager* ui = race_ ? nullptr : UIManager::instance.get(); ui && ui->LevelOver()) {
            Finish(car, ui->Fail ? RunOutcome::Failed : RunOutcome::Won);
        } else {
            // Taken at steps 0, 25, 50 and so on, which lets PoseAt find a pose by dividing the
            // step by 25.
            if (step_ % Recording::kPoseEvery == 0) run_.poses.push_back(PoseOf(car));
            const int lit =
                (car.indicatorsOn << DriveStep::kIndicatorsShift) & DriveStep::kIndicators;
            DriveStep s{throttle, steer,
                        static_cast<std::uint8_t>((handbrake ? DriveStep::kHandbrake : 0) |
                                                  pressed_ | lit)};
            run_.steps.push_back(s);
        }
    }
    // Cleared after each step, so a press lands in one step only.
    pressed_ = 0;
    ++step_;
}

// Only notes the press for the next Input. In playback it is ignored, since Input takes the
// presses from the recording.
void ReplayDirector::Pressed(CarController& car, int shift) {
    if (car_.get() != &car || playing_) return;
    pressed_ |= shift > 0 ? DriveStep::kShiftUp : DriveStep::kShiftDown;
}

// Ends with the outcome, after which the car's own shifts are no longer held.
bool ReplayDirector::Hold(CarController& car, int /*shift*/) {
    return car_.get() == &car && recording_ && playing_ && !over_;
}

void ReplayDirector::RaceStarts(CarController& car, int level, int vehicle, int opponent, int pace,
                                float topSpeed, float torque) {
    // Only fills the set-up; BeginRun copies it into run_ when this car next steps.
    raceCar_ = Handle<CarController>(&car);
    raceSetup_ = Recording{};
    raceSetup_.mode = kRaceEntry;
    raceSetup_.level = level;
    raceSetup_.vehicle = vehicle;
    raceSetup_.modeWord = Race().identifier;
    raceSetup_.opponent = opponent;
    raceSetup_.opponentPace = static_cast<std::uint8_t>(std::clamp(pace, 0, 255));
    raceSetup_.topSpeed = topSpeed;
    raceSetup_.torque = torque;
    // Recorded from its next step, also when the car already stepped before the set-up.
    if (car_.get() == &car) car_ = {};
}

// The recording is still armed while the race is set up and moves to playing_ at the car's first
// step. That move leaves the pointer stale, so it should not be held across steps.
const Recording* ReplayDirector::RaceToPlay() const {
    const std::optional<Recording>& r = armed_ ? armed_ : playing_;
    return r && r->mode == kRaceEntry ? &*r : nullptr;
}

void ReplayDirector::RaceOver(CarController& car, bool won) {
    if (race_) RunOver(car, won);
}

// The first outcome stands; later calls, and calls for another car, do nothing.
void ReplayDirector::RunOver(CarController& car, bool won) {
    if (car_.get() != &car || !recording_ || over_) return;
    Finish(car, won ? RunOutcome::Won : RunOutcome::Failed);
}

// A second registration for the same button replaces the first, and an empty function makes
// BeforeStep skip it.
void ReplayDirector::OnPanelButton(std::uint8_t which, std::function<void()> make) {
    panel_[which] = std::move(make);
}

// A press made by BeforeStep passes first, before the playback test could drop it. After a played
// run's outcome presses act again but are not noted.
bool ReplayDirector::HoldPanelButton(std::uint8_t which) {
    if (making_ || !car_ || !recording_) return false;
    if (playing_) return !over_;
    pressed_ |= which;
    return false;
}

// Has to run before anything in the scene draws a random number, or a played run would meet other
// draws than the recorded one.
void ReplayDirector::SceneBuilding(const std::string& scene) {
    if (scene != "New Scene" && scene != "Race") return;
    seed_ = armed_ ? armed_->seed : static_cast<std::uint32_t>(Random::Range(0, 0x7fffffff));
    Random::InitState(seed_);
    sceneStart_ = Time::time();
    // Remembered for the whole scene, because armed_ is emptied once the car starts.
    scenePlayed_ = armed_.has_value();
    sceneRecorded_ = !scenePlayed_;
    introSkip_ = -1;
    skipToPlay_ = armed_ ? armed_->introSkip : -1;
}

bool ReplayDirector::HoldIntroSkip() {
    if (scenePlayed_) return true;
    // Written to both places because the skip may come before the run begins, when BeginRun copies
    // introSkip_, or after it.
    if (sceneRecorded_) introSkip_ = run_.introSkip = Time::time() - sceneStart_;
    return false;
}

// With the scene built at 10 s and a recorded skip of 3.5, the first call at 13.5 s or later
// returns true. The value then turns negative, so further calls return false.
bool ReplayDirector::IntroSkipDue() {
    if (skipToPlay_ < 0 || Time::time() - sceneStart_ < skipToPlay_) return false;
    introSkip_ = run_.introSkip = skipToPlay_;
    skipToPlay_ = -1;
    return true;
}

void ReplayDirector::Finish(CarController& car, RunOutcome outcome) {
    // Set first, so that no second outcome is accepted for this run.
    over_ = true;
    run_.outcome = outcome;
    run_.outcomeStep = static_cast<std::uint32_t>(step_);
    run_.finalPose = PoseOf(car);
    const char* what = demo_       ? "show me "
                       : watching_ ? "watched "
                       : playing_  ? "played "
                                   : "recorded ";
    Trace::Emit("replay",
                what + std::string(OutcomeWord(outcome)) + " at step " + std::to_string(step_));
    // Shown, watched and played runs neither replace the kept files nor count as failures.
    if (!demo_ && !playing_) {
        last_ = run_;
        Keep(run_);
        if (outcome == RunOutcome::Failed) ++failures_[{run_.mode, run_.level}];
    }
    // Called last, so a listener finds the kept files and the failure count up to date.
    if (onOutcome) onOutcome(run_);
}

// Any run replaces the level's last file, also an unfinished one, but only a win goes on to the
// best. With a best of 900 steps, another 900 leaves it and 899 replaces it. A best recorded on
// other content gives way whatever its length.
void ReplayDirector::Keep(const Recording& r) {
    std::string last = KeptPath(r.mode, r.level, "last");
    if (last.empty()) return;
    const std::string bytes = r.Encode();
    WriteWhole(last, bytes);
    if (r.outcome != RunOutcome::Won) return;
    std::optional<Recording> best = Kept(r.mode, r.level, "best");
    if (!best || best->contentHash != r.contentHash || best->outcome != RunOutcome::Won ||
        r.outcomeStep < best->outcomeStep)
        WriteWhole(KeptPath(r.mode, r.level, "best"), bytes);
}

}  // namespace th
