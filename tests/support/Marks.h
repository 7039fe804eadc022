#pragma once
// A component whose bound operation Mark(label) writes "<label>@<game time>" to a shared list,
// so tests see when scene-bound calls (timeline signals, animation events) ran.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"

namespace th::test {

inline std::vector<std::string>& MarkList() {
    static std::vector<std::string> m;
    return m;
}

class Marks : public Component {
public:
    void Mark(std::string label) {
        char t[32];
        std::snprintf(t, sizeof t, "%.2f", Engine::Get().time().time);
        MarkList().push_back(label + "@" + t);
    }
    static void Reflect(Fields<Marks>& f) { f.op("Mark", &Marks::Mark); }
};

inline void RegisterMarks() {
    Registry::Get().Add<Marks>("Marks");
    MarkList().clear();
}

}  // namespace th::test
