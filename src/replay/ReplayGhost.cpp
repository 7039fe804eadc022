/*
 * Builds a ghost when a run starts and moves it every frame. AtRunStart takes the recording left
 * by Race, or else asks the director for the kept best one, checks it against the level in play,
 * and copies the look of the matching car under a new root that carries the component. From then
 * on Update turns the director's step into a pose through PoseAt and, once the player's run has an
 * outcome, fills the label. Two function-local statics carry state between calls: the handle to
 * the live ghost and the recording waiting to be raced.
 */
#include "replay/ReplayGhost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Trace.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/ui/RectTransform.h"
#include "replay/ReplayDirector.h"

namespace th {

namespace {

Handle<ReplayGhost>& CurrentGhost() {
    static Handle<ReplayGhost> ghost;
    return ghost;
}

std::optional<Recording>& Raced() {
    static std::optional<Recording> r;
    return r;
}

// Works on its own copy of the material, so the car's renderer keeps its settings.
Material SeeThrough(Material m) {
    m.transparent = true;
    m.color.a = ReplayGhost::kAlpha;
    return m;
}

// Copies the drawn parts of `from` (its active ones) under `to`, each at the same place
// relative to the car, as renderers only.
void CopyLooks(Engine& engine, GameObject& from, GameObject& to) {
    // Only children are visited, so renderers on the object first passed in are not copied. An
    // inactive child is left out with its whole subtree.
    for (const auto& child : from.children()) {
        if (!child->activeSelf()) continue;
        GameObject* part = engine.CreateObject(child->name);
        Transform& t = part->transform();
        // The part takes the child's world pose and scale before it is parented, so `to` has to
        // stand exactly where `from` stands while this runs.
        t.SetPositionAndRotation(child->transform().position(), child->transform().rotation());
        t.localScale = child->transform().lossyScale();
        t.SetParent(&to.transform(), true);
        for (ModelRenderer* r : child->GetComponents<ModelRenderer>()) {
            auto* copy = part->AddComponent<ModelRenderer>();
            copy->model = r->model;
            copy->node = r->node;
            copy->material = SeeThrough(r->material);
            copy->castShadows = false;
        }
        for (MeshRenderer* r : child->GetComponents<MeshRenderer>()) {
            auto* copy = part->AddComponent<MeshRenderer>();
            copy->shape = r->shape;
            copy->size = r->size;
            copy->material = SeeThrough(r->material);
            copy->castShadows = false;
        }
        CopyLooks(engine, *child, *part);
    }
}

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only bend the way between. Evenly spaced values
// 0, 1, 2, 3 give 1.5 at t = 0.5.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

}  // namespace

ReplayGhost* ReplayGhost::Current() {
    return CurrentGhost().get();
}

void ReplayGhost::Race(Recording r) {
    Raced() = std::move(r);
}

bool ReplayGhost::Races(int mode) {
    return mode == kModeOffRoad || mode == kModeTimeParking || mode == kModeTrolly;
}

Pose ReplayGhost::PoseAt(const Recording& r, double step) {
    const auto& p = r.poses;
    if (p.empty() || step >= r.outcomeStep) return r.finalPose;
    // Splits the step into a sample index and a fraction. If samples lay 5 steps apart, step 12
    // would give at = 2.4, so i = 2 and t = 0.4. Negative steps count as 0.
    const double at = std::max(0.0, step / Recording::kPoseEvery);
    const size_t i = static_cast<size_t>(at);
    const float t = static_cast<float>(at - static_cast<double>(i));
    // Past the last sample the way ends at the final pose.
    auto sample = [&](size_t k) -> const Pose& { return k < p.size() ? p[k] : r.finalPose; };
    const Pose& a = sample(i);
    const Pose& b = sample(i + 1);
    if (t == 0) return a;
    // At either end of the track the missing neighbour is replaced by the segment's own end point.
    // With 4 samples, i = 2 still reads sample(4), the final pose, while i = 3 falls back to b.
    const Vec3 before = i > 0 ? sample(i - 1).position : a.position;
    const Vec3 after = i + 2 <= p.size() ? sample(i + 2).position : b.position;
    return {CatmullRom(before, a.position, b.position, after, t),
            Quat::Slerp(a.rotation, b.rotation, t)};
}

std::string ReplayGhost::Difference(float seconds) {
    char text[32];
    // The + flag signs zero as well, so a dead heat reads "+0.00 s".
    std::snprintf(text, sizeof text, "%+.2f s", static_cast<double>(seconds));
    return text;
}

void ReplayGhost::AtRunStart() {
    // Taken out before any check, so a recording handed to Race lasts for one run start even if no
    // ghost comes of it.
    std::optional<Recording> raced = std::move(Raced());
    Raced().reset();
    ReplayDirector& director = ReplayDirector::Get();
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    if (director.playing() || director.showing() || !nsh || !Engine::Exists()) return;
    const PlayChoice play = GameManager::Playing();
    if (!Races(play.mode)) return;
    // A recording of another level is dropped, and the kept best run takes its place.
    if (raced && (raced->mode != play.mode || raced->level != play.level)) raced.reset();
    if (!raced) raced = director.Kept(play.mode, play.level, "best");
    if (!raced || raced->outcome != RunOutcome::Won || ReplayDirector::Check(*raced)) return;
    // The vehicle number comes from the recording, so it is held to the range of Cars before it is
    // used as an index.
    if (raced->vehicle < 0 || static_cast<size_t>(raced->vehicle) >= nsh->Cars.size()) return;
    GameObject* car = nsh->Cars[static_cast<size_t>(raced->vehicle)].get();
    if (!car) return;

    Engine& engine = Engine::Get();
    GameObject* root = engine.CreateObject("Ghost");
    const Pose start = PoseAt(*raced, 0);
    // The root first stands on the car so that CopyLooks keeps the parts' offsets; only then does
    // it move to the recorded start.
    root->transform().SetPositionAndRotation(car->transform().position(),
                                             car->transform().rotation());
    CopyLooks(engine, *car, *root);
    root->transform().SetPositionAndRotation(start.position, start.rotation);
    auto* ghost = root->AddComponent<ReplayGhost>();
    ghost->run = std::move(*raced);
    CurrentGhost() = Handle<ReplayGhost>(ghost);

    if (UIManager* ui = UIManager::instance.get(); ui && !ui->Panels.empty() && ui->Panels[0]) {
        GameObject* canvas = ui->Panels[0]->parent();
        GameObject* line =
            engine.CreateObject("GhostTime", canvas ? &canvas->transform() : nullptr);
        auto* rect = line->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0.5f, 0};
        rect->pivot = {0.5f, 0};
        rect->anchoredPosition = {0, 24};
        rect->sizeDelta = {640, 64};
        auto* text = line->AddComponent<Text>();
        text->alignment = Text::MiddleCenter;
        text->bold = true;
        text->fontSize = 44;
        text->color = Color{1, 1, 1, 1};
        // Stays hidden until Update has a time to show.
        line->SetActive(false);
        ghost->label = Handle<Text>(text);
    }
    Trace::Emit("replay", "ghost of step " + std::to_string(ghost->run.outcomeStep));
}

void ReplayGhost::Update() {
    ReplayDirector& director = ReplayDirector::Get();
    const Pose p = PoseAt(run, director.step());
    transform().SetPositionAndRotation(p.position, p.rotation);
    // The player's run is judged at the fixed step after the level's outcome.
    const Recording* mine = director.CurrentOrLast();
    if (told_ || director.step() == 0 || !mine || mine->outcome == RunOutcome::None) return;
    // Set before the test for a win, so a lost run also ends the checks.
    told_ = true;
    if (mine->outcome != RunOutcome::Won) return;
    // Positive when the player took more steps: 620 against 600 at 0.02 s a step is +0.40 s.
    const float behind =
        (static_cast<float>(mine->outcomeStep) - static_cast<float>(run.outcomeStep)) *
        Time::fixedDeltaTime();
    const std::string said = Difference(behind);
    Trace::Emit("replay", "ghost " + said);
    if (Text* t = label.get()) {
        t->SetText(said);
        t->color = behind > 0 ? Color{1, 0.45f, 0.35f, 1} : Color{0.45f, 1, 0.5f, 1};
        t->gameObject()->SetActive(true);
    }
}

void ReplayGhost::OnDestroy() {
    // An old ghost destroyed after a new one was made must not clear the new one's handle.
    if (CurrentGhost().get() == this) CurrentGhost() = {};
}

}  // namespace th
