#pragma once
// One recorded level run: what was played (mode, level, vehicle, its upgrade steps, the content
// it was played on) and the player's drive at every fixed step, with a sparse track of the car's
// pose for the ghost. Saved as a small binary file (Encode / Decode); a file of another format
// version or of other content is refused (Refusal), never played into a different level.
//
// File: "THRP", u16 version, u64 content hash, i16 mode, i16 level, i16 vehicle, the stored mode
// word (u8 length, bytes), 4 x u8 upgrade steps, u32 random seed, i16 opponent, u8 opponent
// pace, f32 top speed, f32 torque, f32 intro skip, u8 outcome, u32 step count, u32 outcome step,
// final pose (7 x f32), u32 pose count, the steps, the poses. A step is one byte saying what
// changed from the step before (bit 0 the throttle, bit 1 the steering, bit 2 the buttons), then
// the changed values: f32 throttle, f32 steering, u8 buttons (bit 0 handbrake, bit 1 shift up, bit
// 2 shift down, bit 3 engine start, bit 4 seat belt, bits 5-6 the indicators). A pose is f32 x, y,
// z and the rotation as 4 x i16 (unit quaternion times 32767). Little-endian throughout.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace th {

struct DriveStep {
    float throttle = 0;
    float steer = 0;
    std::uint8_t buttons = 0;
    static constexpr std::uint8_t kHandbrake = 1, kShiftUp = 2, kShiftDown = 4;
    // Presses of the driving panel's engine and seat-belt buttons.
    static constexpr std::uint8_t kEngine = 8, kSeatBelt = 16;
    // Bits 5 and 6: the indicators' state at the step (CarController::indicatorsOn).
    static constexpr std::uint8_t kIndicators = 0x60, kIndicatorsShift = 5;
    bool operator==(const DriveStep&) const = default;
};

struct Pose {
    Vec3 position;
    Quat rotation;
};

enum class RunOutcome : std::uint8_t { None = 0, Won = 1, Failed = 2 };

struct Recording {
    static constexpr std::uint16_t kVersion = 2;
    static constexpr int kPoseEvery = 25;  // fixed steps between the track's poses (half a second)

    std::uint16_t version = kVersion;
    std::uint64_t contentHash = 0;
    int mode = 0;
    int level = 0;  // from 0
    int vehicle = 0;
    std::string modeWord;                     // the saved game's "Mode" the run was played under
    std::uint8_t upgrades[4] = {0, 0, 0, 0};  // engine, chip tuning, exhaust, body
    // The random state the run's scene was built with (the city's traffic draws from it).
    std::uint32_t seed = 0;
    // The drag race (mode kRaceEntry): the opponent drawn, its pace (races since the last loss)
    // and the top speed (km/h) and torque the upgrades gave the player's vehicle; -1 and zeros in
    // the other modes.
    int opponent = -1;
    std::uint8_t opponentPace = 0;
    float topSpeed = 0;
    float torque = 0;
    // Seconds from the scene's build to the city intro's skip; negative, the intro was not skipped.
    float introSkip = -1;
    RunOutcome outcome = RunOutcome::None;
    std::uint32_t outcomeStep = 0;  // the step at which the outcome came (the run's length)
    Pose finalPose;                 // the car at the outcome
    std::vector<DriveStep> steps;
    std::vector<Pose> poses;  // the car every kPoseEvery steps, from step 0

    // The car's pose at a fixed step, between the track's poses.
    Pose PoseAt(double step) const;

    std::string Encode() const;
    // Reads a file's bytes; nothing, with the reason, for what is not a whole recording.
    static std::optional<Recording> Decode(const std::string& bytes, std::string* why);
};

// Why this build will not play the recording (another format version, other content, a level
// the game does not have), or nothing.
std::optional<std::string> Refusal(const Recording& r, std::uint64_t contentHash, int levelCount);

// A hash of the content that decides how a run plays (scenes, levels, vehicles), over the file
// names and bytes under `contentDir`; worked out once per folder.
std::uint64_t ContentHash(const std::string& contentDir);

}  // namespace th
