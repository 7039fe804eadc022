/*
 * Measures the whole route once at start, then runs a coroutine that refreshes the city's distance
 * display and progress bar while the current task is open. currentTaskIndex is the cursor the
 * parts share: Start resets it, UpdateTask advances it, and the tracking, the icon and
 * NextTaskPoint read it. Every advance starts a new Track, which takes its own starting distance.
 * An absent vehicle or task ends the tracking, while an absent city only skips the display.
 */
#include "city/LevelIndications.h"

#include "city/CityHandler.h"
#include "core/GameManager.h"
#include "level/NewSceneHandler.h"
#include "platform/engine/Log.h"

namespace th {

namespace {

// Straight-line distance in whole metres (the fraction dropped).
int Metres(Vec3 a, Vec3 b) {
    // The cast truncates, so 5.9 m becomes 5 and still counts as within kReachedWithin.
    return static_cast<int>(Vec3::Distance(a, b));
}

// An empty handle gives a default Vec3, so a task without a point is measured to that position
// instead of dereferencing null.
Vec3 PositionOf(const Handle<GameObject>& h) {
    return h ? h->transform().position() : Vec3{};
}

// The running level's spawn point, or null.
GameObject* LevelSpawnPoint() {
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    if (!nsh) return nullptr;
    const PlayChoice play = GameManager::Playing();
    const int m = play.mode, l = play.level;
    // Negative indices are rejected before the cast to size_t, which would turn them into huge
    // values.
    if (m < 0 || m >= static_cast<int>(nsh->Mode.size())) return nullptr;
    auto& levels = nsh->Mode[static_cast<size_t>(m)].Levels;
    if (l < 0 || l >= static_cast<int>(levels.size())) return nullptr;
    return levels[static_cast<size_t>(l)].SpawnPoint.get();
}

}  // namespace

// Defaulted here because the class body sees TasksData only as a forward declaration, while the
// vector member needs the complete type.
LevelIndications::LevelIndications() = default;
LevelIndications::~LevelIndications() = default;

int LevelIndications::RouteLength(Vec3 start, const std::vector<Vec3>& points) {
    if (points.empty()) return 0;
    // With a first stretch of 100 m and legs of 50 m and 30 m, the sum is 100 + 45 + 25 = 170. The
    // early return for an empty list protects points[0].
    int sum = Metres(start, points[0]);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        sum += Metres(points[i], points[i + 1]) - kReachedWithin;
    return sum;
}

TasksData* LevelIndications::Current() {
    if (currentTaskIndex < 0 || currentTaskIndex >= static_cast<int>(allTasks.size()))
        return nullptr;
    return &allTasks[static_cast<size_t>(currentTaskIndex)];
}

void LevelIndications::Start() {
    currentVehicle = Handle<GameObject>(CityHandler::PlayerVehicle());
    distanceCovered = 0;
    currentTaskIndex = 0;
    distanceSum = 0;
    if (allTasks.empty()) {
        Log::Error("LevelIndications on " + gameObject()->Path() + ": the task list is empty");
        return;
    }
    if (currentVehicle)
        distance = Metres(currentVehicle->transform().position(), PositionOf(allTasks[0].point));
    std::vector<Vec3> points;
    for (auto& t : allTasks)
        points.push_back(PositionOf(t.point));
    GameObject* spawn = LevelSpawnPoint();
    // Without a spawn point the first stretch is measured from a default Vec3, so the total
    // depends on where the tasks lie in the world.
    distanceSum = RouteLength(spawn ? spawn->transform().position() : Vec3{}, points);
    if (distanceSum <= 0)
        Log::Error("LevelIndications on " + gameObject()->Path() +
                   ": the route has no length; the progress bar stays put");
    StartCoroutine(Track());
    // The icon waits five seconds and then shows whichever task is current at that moment.
    Invoke([this] { ActivateDistanceCounter(); }, 5.0f);
}

Routine LevelIndications::Track() {
    bool first = true;
    int taskTotalDistance = 0;
    for (;;) {
        // Task and vehicle are looked up again on every pass, since either may have changed or
        // gone during the wait.
        TasksData* task = Current();
        GameObject* vehicle = currentVehicle.get();
        if (!task || !vehicle) co_return;
        Vec3 at = vehicle->transform().position();
        // The starting distance is taken once per coroutine, from where the vehicle stands on the
        // first pass; progress within the task is measured against it.
        if (first) {
            taskTotalDistance = Metres(at, PositionOf(task->point));
            first = false;
        }
        if (task->isTaskReached) co_return;
        int d = Metres(at, PositionOf(task->point));
        distance = d;
        // Starting 80 m away with nothing summed yet, 30 m left gives 50 covered; driving off to
        // 95 m gives -15.
        distanceCovered = taskTotalDistance + sumDistanceCovered - d;
        CityHandler* city = CityHandler::Instance.get();
        if (d <= kReachedWithin) {
            sumDistanceCovered += distanceCovered;
            // If the index has not moved by the next pass, this flag ends the coroutine there.
            task->isTaskReached = true;
            if (city) city->UpdateTaskDistance(0);
        } else if (city) {
            city->UpdateTaskDistance(d);
        }
        // The length check prevents a division by zero, and the float casts keep the fraction: 50
        // of 200 gives 0.25, where integers would give 0.
        if (Slider* bar = city ? city->JeepSlider.get() : nullptr; bar && distanceSum > 0)
            bar->value = static_cast<float>(distanceCovered) / static_cast<float>(distanceSum);
        co_await WaitForSeconds{0.1f};
    }
}

void LevelIndications::UpdateTask() {
    // On the last task the index stays put, so Current() remains valid; an empty list stops here
    // too.
    if (currentTaskIndex + 1 >= static_cast<int>(allTasks.size())) return;
    currentTaskIndex += 1;
    ActivateDistanceCounter();
    StartCoroutine(Track());
}

void LevelIndications::ActivateDistanceCounter() {
    CityHandler* city = CityHandler::Instance.get();
    TasksData* task = Current();
    if (city && task) city->UpdateTaskDistanceIcon(task->taskIcon);
}

GameObject* LevelIndications::NextTaskPoint() const {
    // Gives the point of the current task, not the one after it; null when the index is out of
    // range.
    if (currentTaskIndex < 0 || currentTaskIndex >= static_cast<int>(allTasks.size()))
        return nullptr;
    return allTasks[static_cast<size_t>(currentTaskIndex)].point.get();
}

std::string LevelIndications::GetAllTaskString() const {
    std::string s;
    for (size_t k = 0; k < allTasks.size(); ++k) {
        // The line break precedes every entry but the first, and numbering starts at 1. An empty
        // list yields the tail alone.
        if (k) s += "\n";
        s += std::to_string(k + 1) + ". " + allTasks[k].tasks;
    }
    return s + kBriefingTail;
}

void LevelIndications::Reflect(Fields<LevelIndications>& f) {
    f.field("allTasks", &LevelIndications::allTasks)
        .field("currentVehicle", &LevelIndications::currentVehicle)
        .field("currentTaskIndex", &LevelIndications::currentTaskIndex)
        .field("distance", &LevelIndications::distance)
        .field("distanceSum", &LevelIndications::distanceSum)
        .field("distanceCovered", &LevelIndications::distanceCovered)
        .field("sumDistanceCovered", &LevelIndications::sumDistanceCovered)
        .op("UpdateTask", &LevelIndications::UpdateTask)
        .op("ActivateDistanceCounter", &LevelIndications::ActivateDistanceCounter);
}

}  // namespace th
