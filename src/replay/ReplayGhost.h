#pragma once
// The ghost: a level's best run driving beside the player as a translucent copy of its car. It
// is only drawn (renderers, no body, no collider), so it touches nothing and no volume sees it.
// At each run of a timed, off-road or trolley level the level's kept best run, or the recording
// handed to Race, is posed at the player's run step from the recording's pose track; when the
// player wins, a label says how far ahead or behind the ghost they were ("+1.25 s", "-0.40 s").
//
//   ReplayGhost::Race(recording);   // the next load of its level races this recording
//   ReplayGhost::AtRunStart();      // the director's run start (wired once)
#include <optional>
#include <string>

#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"
#include "replay/Recording.h"

namespace th {

class ReplayGhost : public Component {
public:
    static constexpr float kAlpha = 0.35f;

    // The ghost of the player's run in play, or null.
    static ReplayGhost* Current();
    // The next run of the recording's level races it instead of the level's best run.
    static void Race(Recording r);
    // Puts a ghost into the level whose run just began, when its mode has one and a run to race.
    static void AtRunStart();
    // Whether a mode's levels race a ghost.
    static bool Races(int mode);
    // The car of a recording at a fixed step: through the pose track's samples (exactly on
    // them), curved between them, the final pose at and after the run's outcome.
    static Pose PoseAt(const Recording& r, double step);
    // "+1.25 s" (the player slower) or "-0.40 s" (faster).
    static std::string Difference(float seconds);

    Recording run;
    Handle<Text> label;  // the time difference at the goal

    void Update() override;
    void OnDestroy() override;

    static void Reflect(Fields<ReplayGhost>& f) { f.field("label", &ReplayGhost::label); }

private:
    bool told_ = false;
};

}  // namespace th
