/*
 * Each LateUpdate asks CurrentGoal for the goal's position and hides both markers when there is
 * none. Otherwise it moves the beacon there, projects a point above the goal through the camera
 * and lets Place turn that into a screen anchor and an arrow angle. Nothing is remembered between
 * frames, so a finished task or a hitched trolley moves the markers on the next update.
 */
#include "level/GoalPointer.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "level/CompleteOffroad.h"
#include "level/CompleteStatus.h"
#include "level/LevelVehicle.h"
#include "level/NewSceneHandler.h"
#include "level/RouteTaskList.h"
#include "level/TrollyConnecterHandler.h"
#include "level/UIManager.h"
#include "platform/ui/RectTransform.h"

namespace th {

namespace {

// Null when the mode or level index is out of range, or when the level's object is not active in
// the scene.
GameObject* RunningLevel(const NewSceneHandler& nsh) {
    const PlayChoice play = GameManager::Playing();
    const int mode = play.mode, level = play.level;
    if (mode < 0 || mode >= static_cast<int>(nsh.Mode.size())) return nullptr;
    const auto& levels = nsh.Mode[static_cast<size_t>(mode)].Levels;
    if (level < 0 || level >= static_cast<int>(levels.size())) return nullptr;
    GameObject* go = levels[static_cast<size_t>(level)].LevelHandler.get();
    return go && go->activeInHierarchy() ? go : nullptr;
}

template <typename T>
GameObject* FirstActive(GameObject& level) {
    T* c = level.GetComponentInChildren<T>();
    return c ? c->gameObject() : nullptr;
}

}  // namespace

bool GoalPointer::CurrentGoal(Vec3* out) {
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    if (!nsh) return false;
    if (UIManager* ui = UIManager::instance.get(); ui && ui->LevelOver()) return false;
    GameObject* level = RunningLevel(*nsh);
    if (!level) return false;
    GameObject* goal = nullptr;
    if (auto* tasks = level->GetComponent<RouteTaskList>())
        goal = tasks->NextTaskPoint();
    else if (GameManager::Playing().mode == kModeTrolly && !nsh->isTrollyAttached)
        goal = FirstActive<TrollyConnecterHandler>(*level);
    // A level with a task list does not fall back to a finish: once NextTaskPoint gives null, it
    // has no goal.
    if (!goal && !level->GetComponent<RouteTaskList>()) {
        goal = FirstActive<CompleteStatus>(*level);
        if (!goal) goal = FirstActive<CompleteOffroad>(*level);
    }
    if (!goal) return false;
    *out = goal->transform().position();
    return true;
}

GoalPointer::Placement GoalPointer::Place(Vec3 v, float aspect, Vec2 lo, Vec2 hi) {
    Placement p;
    // The negated test also catches NaN, which fails every comparison.
    if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;
    // The centre, 0.5, stays at least 0.01 inside each edge, so the divisions below give positive
    // scales.
    lo = {std::clamp(lo.x, 0.0f, 0.49f), std::clamp(lo.y, 0.0f, 0.49f)};
    hi = {std::clamp(hi.x, 0.51f, 1.0f), std::clamp(hi.y, 0.51f, 1.0f)};
    if (v.z > 0 && v.x >= lo.x && v.x <= hi.x && v.y >= lo.y && v.y <= hi.y) {
        p.anchor = {v.x, v.y};
        p.angle = 180;
        p.inView = true;
        return p;
    }
    // Off the area: along the line from the centre, out to the area's edge. Behind the camera
    // the goal is never in view, so a point near the centre goes out to the bottom edge.
    float dx = v.x - 0.5f, dy = v.y - 0.5f;
    if (!std::isfinite(dx) || !std::isfinite(dy)) dx = 0, dy = 0;
    // A point at the centre has no direction, so it is sent straight down.
    if (std::fabs(dx) < 1e-4f && std::fabs(dy) < 1e-4f) dy = 1;
    float sx = std::fabs(dx) > 1e-6f ? ((dx > 0 ? hi.x : lo.x) - 0.5f) / dx : 1e9f;
    float sy = std::fabs(dy) > 1e-6f ? ((dy > 0 ? hi.y : lo.y) - 0.5f) / dy : 1e9f;
    // The smaller scale meets its edge first. With the default area, v = (1.5, 0.7) gives dx = 1
    // and dy = 0.2, so sx = 0.44 and sy = 0.12 / 0.2 = 0.6; s = 0.44 puts the anchor at (0.94,
    // 0.588) on the right edge.
    float s = std::min(sx, sy);
    p.anchor = {0.5f + dx * s, 0.5f + dy * s};
    // Screen directions: x in widths, y in heights, so widen x by the aspect.
    p.angle = std::atan2(dx * aspect, -dy) / kDeg2Rad;
    return p;
}

void GoalPointer::Show(bool beaconOn, bool pointerOn) {
    if (GameObject* b = beacon.get(); b && b->activeSelf() != beaconOn) b->SetActive(beaconOn);
    if (GameObject* p = pointer.get(); p && p->activeSelf() != pointerOn) p->SetActive(pointerOn);
}

void GoalPointer::LateUpdate() {
    Vec3 goal;
    if (!CurrentGoal(&goal)) {
        Show(false, false);
        return;
    }
    GameObject* car = PlayerVehicle();
    float metres = car ? Vec3::Distance(car->transform().position(), goal) : 0.0f;
    if (GameObject* b = beacon.get()) {
        b->transform().SetPosition(goal);
        if (Transform* column = b->transform().Find("Column"))
            column->gameObject()->SetActive(!car || metres > nearHide);
    }
    Camera* cam = view ? view.get() : Camera::main();
    RectTransform* rt = pointer ? pointer->GetComponent<RectTransform>() : nullptr;
    // The beacon needs no camera; the pointer shows only when it can be placed.
    Show(true, cam && rt);
    if (!cam || !rt) return;
    Placement p = Place(cam->WorldToViewportPoint(goal + Vec3{0, pointerHeight, 0}), cam->aspect,
                        screenMin, screenMax);
    // Both anchors on one point with a zero offset put the widget there at any screen size.
    rt->anchorMin = rt->anchorMax = p.anchor;
    rt->anchoredPosition = {0, 0};
    if (GameObject* a = arrow.get()) a->transform().SetLocalEulerAngles({0, 0, p.angle});
    if (Text* t = distanceText.get())
        t->text = std::to_string(static_cast<int>(std::lround(metres))) + " m";
}

}  // namespace th
