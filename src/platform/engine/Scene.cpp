/*
 * Tears a scene down and looks things up in it: objects by path through its roots, templates by
 * name.
 */
#include "platform/engine/Scene.h"

namespace th {

Scene::~Scene() {
    // Objects go before the systems they may still be registered with.
    roots_.clear();
}

// Roots pending destruction are skipped, and a root without the rest of the path doesn't end the
// search, as a later one may share its name.
GameObject* Scene::FindPath(const std::string& path) const {
    std::string p = path;
    if (!p.empty() && p[0] == '/') p = p.substr(1);
    auto slash = p.find('/');
    std::string first = p.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name != first || r->destroyPending()) continue;
        if (slash == std::string::npos) return r.get();
        if (Transform* t = r->transform().Find(p.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

const Template* Scene::FindTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

}  // namespace th
