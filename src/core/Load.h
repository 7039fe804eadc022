#pragma once
// A plain timed loader: 3.5 s (game time) after its scene starts it loads the main menu
// (build index 1).
#include "platform/engine/Registry.h"

namespace th {

class Load : public Component {
public:
    static constexpr float kDelaySeconds = 3.5f;
    void Start() override;
    static void Reflect(Fields<Load>&) {}
};

}  // namespace th
