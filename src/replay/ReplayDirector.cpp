#include "replay/ReplayDirector.h"

#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "core/PlayerData.h"
#include "garage/VehicleUpgrade.h"
#include "level/LevelAutopilot.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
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

void ReplayDirector::Install() {
    ReplayDirector& d = Get();
    d = ReplayDirector{};
    CarController::tap = &d;
}

void ReplayDirector::Uninstall() {
    if (CarController::tap == &Get()) CarController::tap = nullptr;
    Get() = ReplayDirector{};
}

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

std::string ReplayDirector::KeptPath(int mode, int level, const std::string& which) {
    const std::string& folder = KeptFolder();
    if (folder.empty()) return "";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder + "/" + std::to_string(mode) + "-" + std::to_string(level + 1) + "-" + which +
           ".rpl";
}

std::optional<Recording> ReplayDirector::Kept(int mode, int level, const std::string& which) const {
    std::string path = KeptPath(mode, level, which), bytes, error;
    if (path.empty() || !FileStorage::Exists(path) || !ReadRegularFile(path, &bytes, &error))
        return std::nullopt;
    return Recording::Decode(bytes, nullptr);
}

std::optional<std::string> ReplayDirector::Check(const Recording& r) {
    const ModeInfo* m = FindMode(r.mode);
    if (!m) return "recorded in mode " + std::to_string(r.mode) + ", which this game does not have";
    const std::string content =
        Engine::Exists() ? Engine::Get().config().contentDir : EngineConfig{}.contentDir;
    return Refusal(r, ContentHash(content), m->levels);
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

void ReplayDirector::Play(Recording r) {
    if (GameManager* gm = GameManager::instance.get()) {
        gm->ModeSelected = r.mode;
        gm->LevelSelected = r.level;
        gm->CarSelected = r.vehicle;
    }
    if (!r.modeWord.empty()) PlayerData::SetMode(r.modeWord);
    Trace::Emit("replay",
                "playing mode " + std::to_string(r.mode) + " level " + std::to_string(r.level + 1));
    armed_ = std::move(r);
    playing_.reset();
    Engine::Get().LoadScene("New Scene");
}

void ReplayDirector::ShowMe() {
    demoArmed_ = true;
    Trace::Emit("replay", "show me");
    Engine::Get().LoadScene("New Scene");
}

int ReplayDirector::Failures(int mode, int level) const {
    auto it = failures_.find({mode, level});
    return it == failures_.end() ? 0 : it->second;
}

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
    if (armed_) {
        playing_ = std::move(armed_);
        armed_.reset();
    }
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    recording_ = nsh && nsh->ChosenCar() == car.gameObject();
    run_ = Recording{};
    if (!recording_) {
        playing_.reset();  // not a level of the gameplay scene: nothing to play here
        demo_ = false;
        return;
    }
    if (demo_)
        if (UIManager* ui = UIManager::instance.get()) ui->demonstration = true;
    const PlayChoice play = GameManager::Playing();
    run_.mode = play.mode;
    run_.level = play.level;
    run_.vehicle = play.vehicle;
    run_.modeWord = PlayerData::Mode();
    run_.contentHash = ContentHash(Engine::Get().config().contentDir);
    const auto& upgrades = VehicleUpgrade::Published();
    if (play.vehicle >= 0 && static_cast<size_t>(play.vehicle) < upgrades.size()) {
        const VehicleUpgrade& u = upgrades[static_cast<size_t>(play.vehicle)];
        int steps[4] = {u.engineUpgradeLevel, u.chipTuningUpgradeLevel, u.exhaustUpgradeLevel,
                        u.bodyUpgradeLevel};
        for (int i = 0; i < 4; ++i)
            run_.upgrades[i] = static_cast<std::uint8_t>(std::clamp(steps[i], 0, 255));
    }
    if (onRunStart) onRunStart();
}

void ReplayDirector::BeforeStep(CarController& car) {
    if (car_.get() != &car) BeginRun(car);
    if (demo_ && !demoDriving_ && car.canControl) {
        std::string why;
        demoDriving_ = true;
        if (!LevelAutopilot::Start(&why)) Trace::Emit("replay", "show me: " + why);
    }
    if (demo_ && over_ && ++demoAfter_ == 100) {
        // The way was shown: the player's retry.
        demo_ = false;
        Engine::Get().LoadScene("New Scene");
    }
    if (!playing_ || over_ || static_cast<size_t>(step_) >= playing_->steps.size()) return;
    std::uint8_t b = playing_->steps[static_cast<size_t>(step_)].buttons;
    if (b & DriveStep::kShiftUp) car.GearShiftUp();
    if (b & DriveStep::kShiftDown) car.GearShiftDown();
}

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
        pressed_ = s.buttons & (DriveStep::kShiftUp | DriveStep::kShiftDown);
    }
    if (!over_) {
        if (UIManager* ui = UIManager::instance.get(); ui && ui->LevelOver()) {
            Finish(car, ui->Fail ? RunOutcome::Failed : RunOutcome::Won);
        } else {
            if (step_ % Recording::kPoseEvery == 0) run_.poses.push_back(PoseOf(car));
            DriveStep s{
                throttle, steer,
                static_cast<std::uint8_t>((handbrake ? DriveStep::kHandbrake : 0) | pressed_)};
            run_.steps.push_back(s);
        }
    }
    pressed_ = 0;
    ++step_;
}

void ReplayDirector::Pressed(CarController& car, int shift) {
    if (car_.get() != &car || playing_) return;
    pressed_ |= shift > 0 ? DriveStep::kShiftUp : DriveStep::kShiftDown;
}

void ReplayDirector::Finish(CarController& car, RunOutcome outcome) {
    over_ = true;
    run_.outcome = outcome;
    run_.outcomeStep = static_cast<std::uint32_t>(step_);
    run_.finalPose = PoseOf(car);
    const char* what = demo_ ? "show me " : playing_ ? "played " : "recorded ";
    Trace::Emit("replay",
                what + std::string(OutcomeWord(outcome)) + " at step " + std::to_string(step_));
    if (!demo_ && !playing_) {
        last_ = run_;
        Keep(run_);
        if (outcome == RunOutcome::Failed) ++failures_[{run_.mode, run_.level}];
    }
    if (onOutcome) onOutcome(run_);
}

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
