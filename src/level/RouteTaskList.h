#pragma once
// The task list of a city level as the level list sees it: the city's LevelIndications on each
// city level object implements it, so LevelManager finds it without knowing the city folder.
#include <string>

#include "platform/engine/Component.h"

namespace th {

class RouteTaskList : public Component {
public:
    // Moves the route on to its next task.
    virtual void UpdateTask() = 0;
    // The level's briefing: every task numbered, then the reminder to keep the rules.
    virtual std::string GetAllTaskString() const = 0;
    // Where the current task is (the goal pointer and the mini-map show it); null when the
    // route has none left.
    virtual GameObject* NextTaskPoint() const { return nullptr; }
};

}  // namespace th
