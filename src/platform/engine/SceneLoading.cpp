// Scene loading: build indices and names, synchronous and asynchronous loads, the switch at
// the end of a frame, and scenes built from text.
#include "platform/engine/Engine.h"

#include "platform/engine/EngineInternals.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"

namespace th {

// ---- scenes ----

bool Engine::sceneSwitchPending() const {
    return in_->pending.has_value();
}

// When two entries share a name the lower index wins. Unnamed entries are skipped, so an empty
// name gives -1 instead of matching one of them.
int Engine::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < cfg_.buildList.size(); ++i)
        if (!cfg_.buildList[i].name.empty() && cfg_.buildList[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// An empty result means either an index outside the list or an entry without a name; the load
// methods refuse both alike.
std::string Engine::SceneNameOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(cfg_.buildList.size())) return "";
    return cfg_.buildList[static_cast<size_t>(buildIndex)].name;
}

bool Engine::LoadScene(int buildIndex) {
    if (SceneNameOf(buildIndex).empty()) {
        Log::Error("scene " + std::to_string(buildIndex) + " is not in the build list");
        return false;
    }
    // Only records the request, replacing an earlier one; the current scene stays active until
    // SwitchScene runs.
    in_->pending = Internals::PendingLoad{buildIndex, nullptr, 0};
    return true;
}

bool Engine::LoadScene(const std::string& name) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Error("scene '" + name + "' is not in the build list");
        return false;
    }
    return LoadScene(i);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    // A bad index yields an operation that is already finished, not null, and leaves an earlier
    // pending request in place.
    if (SceneNameOf(buildIndex).empty()) {
        op->failed = true;
        op->isDone = true;
        op->error = "scene " + std::to_string(buildIndex) + " is not in the build list";
        Log::Error(op->error);
        return op;
    }
    if (in_->pending && in_->pending->op) in_->pending->op->failed = true;  // superseded
    in_->pending = Internals::PendingLoad{buildIndex, op, 0};
    return op;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        auto op = std::make_shared<AsyncOperation>();
        op->failed = op->isDone = true;
        op->error = "scene '" + name + "' is not in the build list";
        Log::Error(op->error);
        return op;
    }
    return LoadSceneAsync(i);
}

std::function<void(const std::string&)> Engine::beforeSceneBuild;

void Engine::UnloadActive() {
    // Loops over a copy, which keeps the roots alive and the iteration valid even if destroying
    // one changes the scene's own list.
    auto roots = active_->roots_;
    for (auto& r : roots)
        DestroyNow(*r);
    active_->roots_.clear();
}

bool Engine::LoadSceneFromText(const std::string& json, const std::string& fileName,
                               std::string* error, int buildIndex) {
    std::string name = SceneNameOf(buildIndex);
    auto scene = std::make_unique<Scene>(name.empty() ? fileName : name, buildIndex);
    std::vector<std::shared_ptr<GameObject>> roots;
    if (beforeSceneBuild) beforeSceneBuild(scene->name());
    SceneLoader loader(cfg_.contentDir);
    // Building comes before unloading, so a file that fails to build leaves the current scene
    // active and its objects intact.
    if (!loader.Build(json, fileName, *scene, roots, error)) return false;
    UnloadActive();
    // Routines and delayed calls of destroyed components went with them; the old scene goes now.
    active_ = std::move(scene);
    // Every root is attached before the first is activated, so code run by an activation finds the
    // whole scene in place, whatever the order of the roots.
    for (auto& r : roots) {
        active_->roots_.push_back(r);
        Attach(*r, *active_);
    }
    for (auto& r : roots)
        if (r->activeSelf()) Activate(*r);
    ++sceneLoads_;
    return true;
}

bool Engine::BuildSceneFromFile(int buildIndex, std::string* error) {
    // The index is not checked here; it must already have passed the SceneNameOf test made when
    // the load was requested.
    const std::string& rel = cfg_.buildList[static_cast<size_t>(buildIndex)].file;
    std::string path = cfg_.contentDir + "/" + rel;
    std::string text, why;
    if (!ReadRegularFile(path, &text, &why)) {
        *error = path + ": cannot be read (" + why + ")";
        return false;
    }
    return LoadSceneFromText(text, rel, error, buildIndex);
}

void Engine::SwitchScene() {
    if (!in_->pending) return;
    Internals::PendingLoad& p = *in_->pending;
    // An operation marked as failed while it waits cancels its load, and the current scene stays.
    if (p.op && p.op->failed) {
        in_->pending.reset();
        return;
    }
    if (p.op && p.framesWaited == 0) {
        // An asynchronous load takes one frame at 0.9 before the switch, so that callers
        // watching its progress see it.
        p.op->progress = 0.9f;
        p.framesWaited = 1;
        return;
    }
    // Copied because p refers into the optional that is reset next. Resetting before the build
    // matters too: a load requested by a callback during activation then stays pending for the
    // next call instead of being wiped.
    Internals::PendingLoad load = p;
    in_->pending.reset();
    std::string error;
    if (!BuildSceneFromFile(load.buildIndex, &error)) {
        Log::Error("scene load failed: " + error);
        if (load.op) {
            load.op->failed = true;
            load.op->isDone = true;
            load.op->error = error;
        }
        return;
    }
    // Set only after the new roots have been activated, so callbacks run by that activation still
    // see progress 0.9 and isDone unset.
    if (load.op) {
        load.op->progress = 1;
        load.op->isDone = true;
    }
}

}  // namespace th
