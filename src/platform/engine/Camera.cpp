#include "platform/engine/Camera.h"

#include "platform/engine/Engine.h"

namespace th {

Camera* Camera::main() {
    if (!Engine::Exists()) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : Engine::Get().FindObjectsOfType<Camera>())
        if (c->enabled() && c->targetTexture.empty() && (!best || c->depth > best->depth)) best = c;
    return best;
}

void RegisterEngineTypes() {
    Registry::Get().Add<Camera>("Camera");
}

}  // namespace th
