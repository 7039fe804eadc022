#pragma once
// A city level's task list: what to do next, the distance to it, and the route-progress bar.
// At start it measures the route (spawn point to the first task, then task to task, 5 m less
// for every leg after the first) and tracks the current task every 0.1 s; a task is reached
// within 5 whole metres. Only a checkpoint that asks for it moves the list on (UpdateTask).
#include <string>
#include <vector>

#include "level/RouteTaskList.h"
#include "platform/engine/Registry.h"

namespace th {

struct TasksData;

class LevelIndications : public RouteTaskList {
public:
    // Kinds of task: labels for the content, nothing branches on them.
    enum Tasks : int {
        Left = 0,
        Right = 1,
        TrafficLights = 2,
        SpeedLimit = 3,
        StayLane = 4,
        ZebraCrossing = 5,
        HospitalAhead = 6,
        UTurn = 7,
        SchoolAhead = 8,
        RoundAbout = 9,
        Parking = 10,
    };
    static constexpr int kReachedWithin = 5;  // metres
    static constexpr const char* kBriefingTail =
        "\n\n<color=yellow><b>Follow All Traffic Rules To Get Extra Reward And To Avoid "
        "Tickets</b></color>";

    std::vector<TasksData> allTasks;
    Handle<GameObject> currentVehicle;
    int currentTaskIndex = 0;
    int distance = 0;
    int distanceSum = 0;
    int distanceCovered = 0;
    int sumDistanceCovered = 0;

    LevelIndications();
    ~LevelIndications() override;

    void Start() override;
    void UpdateTask() override;
    void ActivateDistanceCounter();
    std::string GetAllTaskString() const override;
    GameObject* NextTaskPoint() const override;

    // The route length from a start point through the task points, as Start computes it.
    static int RouteLength(Vec3 start, const std::vector<Vec3>& points);

    static void Reflect(Fields<LevelIndications>& f);

private:
    Routine Track();
    TasksData* Current();
};

// One task of the list, authored on the level object.
struct TasksData {
    LevelIndications::Tasks task = LevelIndications::Left;
    Handle<GameObject> point;  // where the task is
    std::string tasks;         // the instruction, for the briefing
    std::string taskIcon;      // sprite shown beside the distance
    bool isTaskReached = false;

    static void Reflect(Fields<TasksData>& f) {
        f.field("task", &TasksData::task)
            .field("point", &TasksData::point)
            .field("tasks", &TasksData::tasks)
            .field("taskIcon", &TasksData::taskIcon)
            .field("isTaskReached", &TasksData::isTaskReached);
    }
};

}  // namespace th
