/*
 * Start spawns one pair at once and then hands over to Loop, which waits before each further
 * Spawn. Spawn treats its two slots independently and tints what it creates through FromHsv.
 */
#include "city/TrafficController.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/MeshRenderer.h"

namespace th {

namespace {
// Hue, saturation and value in 0..1 to an opaque colour.
Color FromHsv(float h, float s, float v) {
    // The hue circle is cut into six sectors: i picks the sector and f is the position within it.
    // Hue 0.5 at full saturation and value gives hh = 3, i = 3, f = 0, so p = 0 and q = 1, which
    // is cyan (0, 1, 1). Hue 1 wraps round to 0, red.
    float hh = std::fmod(h, 1.0f) * 6;
    int i = static_cast<int>(hh);
    float f = hh - static_cast<float>(i);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}
}  // namespace

void TrafficController::Spawn() {
    Transform* parent = trafficParent ? &trafficParent->transform() : nullptr;
    for (size_t k = 0; k < 2; ++k) {
        // An incomplete slot is skipped on its own, so the other one still spawns.
        if (k >= vehicles.size() || k >= spawnPoint.size() || !vehicles[k].valid()) continue;
        GameObject* at = spawnPoint[k].get();
        if (!at) continue;
        GameObject* copy = Engine::Get().Instantiate(vehicles[k], at->transform().position(),
                                                     at->transform().rotation(), parent);
        if (!copy || copy->children().empty()) continue;
        float hue = Random::Range(0.0f, 1.0f);
        // Starting at 0.5 keeps the random colours from coming out nearly black.
        float value = Random::Range(0.5f, 1.0f);
        // Only the first child's renderer is tinted; a copy without one there keeps its own
        // colours.
        if (auto* mr = copy->children()[0]->GetComponent<MeshRenderer>())
            mr->SetColor(FromHsv(hue, 1.0f, value));
    }
}

Routine TrafficController::Loop() {
    for (;;) {
        randomTime = Random::Range(8, 10);
        co_await WaitForSeconds{static_cast<float>(randomTime)};
        Spawn();
    }
}

void TrafficController::Start() {
    Spawn();
    StartCoroutine(Loop());
}

}  // namespace th
