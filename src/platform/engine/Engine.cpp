#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/engine/SceneLoader.h"

namespace th {

namespace {
Engine* g_engine = nullptr;
}

// ---- clocks for routines and game code ----

double RoutineGameTime() {
    return Engine::Get().time().time;
}
double RoutineRealTime() {
    return Engine::Get().time().unscaledTime;
}
long RoutineFrame() {
    return Engine::Get().time().frameCount;
}

float Time::time() {
    auto& t = Engine::Get().time();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Get().time().unscaledTime);
}
float Time::deltaTime() {
    auto& t = Engine::Get().time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::Get().time().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return Engine::Get().time().fixedDeltaTime;
}
float Time::timeScale() {
    return Engine::Get().time().timeScale;
}
void Time::SetTimeScale(float s) {
    // Negative and NaN stop time; anything above the cap runs at the cap.
    Engine::Get().time().timeScale = s >= 0 ? std::min(s, TimeState::kMaxTimeScale) : 0;
}
long Time::frameCount() {
    return Engine::Get().time().frameCount;
}

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the failure stays inside it.
    finished = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed");
    }
}

// ---- life ----

Engine::Engine(EngineConfig cfg) : cfg_(std::move(cfg)) {
    assert(!g_engine && "one Engine at a time");
    g_engine = this;
    active_ = std::make_unique<Scene>("Untitled", -1);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

Engine::~Engine() {
    UnloadActive();
    // Persistent objects go last.
    auto roots = persistent_->roots_;
    for (auto& r : roots)
        DestroyNow(*r);
    persistent_->roots_.clear();
    routines_.clear();
    invokes_.clear();
    active_.reset();
    persistent_.reset();
    g_engine = nullptr;
}

Engine& Engine::Get() {
    assert(g_engine && "no Engine is running");
    return *g_engine;
}

bool Engine::Exists() {
    return g_engine != nullptr;
}

void Engine::RemoveModule(EngineModule* m) {
    std::erase(modules_, m);
}

// ---- scenes ----

int Engine::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < cfg_.buildList.size(); ++i)
        if (!cfg_.buildList[i].name.empty() && cfg_.buildList[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::string Engine::SceneNameOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(cfg_.buildList.size())) return "";
    return cfg_.buildList[static_cast<size_t>(buildIndex)].name;
}

bool Engine::LoadScene(int buildIndex) {
    if (SceneNameOf(buildIndex).empty()) {
        Log::Error("scene " + std::to_string(buildIndex) + " is not in the build list");
        return false;
    }
    pending_ = PendingLoad{buildIndex, nullptr, 0};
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
    if (SceneNameOf(buildIndex).empty()) {
        op->failed = true;
        op->isDone = true;
        op->error = "scene " + std::to_string(buildIndex) + " is not in the build list";
        Log::Error(op->error);
        return op;
    }
    if (pending_ && pending_->op) pending_->op->failed = true;  // superseded
    pending_ = PendingLoad{buildIndex, op, 0};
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

void Engine::UnloadActive() {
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
    SceneLoader loader(cfg_.contentDir);
    if (!loader.Build(json, fileName, *scene, roots, error)) return false;
    UnloadActive();
    // Routines and delayed calls of destroyed components went with them; the old scene goes now.
    active_ = std::move(scene);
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
    const std::string& rel = cfg_.buildList[static_cast<size_t>(buildIndex)].file;
    std::string path = cfg_.contentDir + "/" + rel;
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadSceneFromText(ss.str(), rel, error, buildIndex);
}

void Engine::SwitchScene() {
    if (!pending_) return;
    PendingLoad& p = *pending_;
    if (p.op && p.op->failed) {
        pending_.reset();
        return;
    }
    if (p.op && p.framesWaited == 0) {
        // An asynchronous load takes one frame at 0.9 before the switch, so that callers
        // watching its progress see it.
        p.op->progress = 0.9f;
        p.framesWaited = 1;
        return;
    }
    PendingLoad load = p;
    pending_.reset();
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
    if (load.op) {
        load.op->progress = 1;
        load.op->isDone = true;
    }
}

// ---- objects ----

bool Engine::AddObjectsFromFile(const std::string& file, std::string* error) {
    std::ifstream in(cfg_.contentDir + "/" + file);
    if (!in) {
        *error = file + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    Scene scratch("scratch", -1);
    std::vector<std::shared_ptr<GameObject>> roots;
    SceneLoader loader(cfg_.contentDir);
    if (!loader.Build(ss.str(), file, scratch, roots, error)) return false;
    for (auto& [name, t] : scratch.templates())
        active_->templates()[name] = t;
    for (auto& r : roots) {
        active_->roots_.push_back(r);
        Attach(*r, *active_);
    }
    for (auto& r : roots)
        if (r->activeSelf() && !r->destroyPending()) Activate(*r);
    return true;
}

void Engine::Register(Component& c) {
    if (c.liveIndex_ >= 0) return;
    c.liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(&c);
}

void Engine::Attach(GameObject& go, Scene& scene) {
    go.RefreshActive();
    go.ForEachInHierarchy([&](GameObject& g) {
        g.scene_ = &scene;
        for (auto& c : g.components_)
            Register(*c);
    });
}

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
    auto go = std::make_shared<GameObject>(name);
    GameObject* raw = go.get();
    if (parent) {
        GameObject* p = parent->gameObject();
        raw->parent_ = p;
        raw->scene_ = p->scene_;
        p->children_.push_back(go);
    } else {
        raw->scene_ = active_.get();
        active_->roots_.push_back(go);
    }
    raw->RefreshActive();
    return raw;
}

Component* Engine::AddComponent(GameObject& go, const ComponentType& type) {
    auto c = type.create();
    c->go_ = &go;
    c->type_ = &type;
    go.components_.push_back(c);
    if (go.scene_) {
        Register(*c);
        if (go.activeInHierarchy()) {
            c->awoken_ = true;
            c->Awake();
            if (c->enabled_ && !c->destroyPending() && go.activeInHierarchy()) {
                c->enableCalled_ = true;
                c->OnEnable();
                pendingStart_.push_back(Handle<Component>(c.get()));
            }
        }
    }
    return c.get();
}

GameObject* Engine::Instantiate(const Template& t, Transform* parent) {
    if (!t.valid()) {
        Log::Error("Instantiate: empty template");
        return nullptr;
    }
    SceneLoader loader(cfg_.contentDir);
    std::string error;
    std::shared_ptr<GameObject> root = loader.BuildTemplate(t, *active_, &error);
    if (!root) {
        Log::Error("Instantiate failed: " + error);
        return nullptr;
    }
    GameObject* raw = root.get();
    Scene& scene = parent ? *parent->gameObject()->scene_ : *active_;
    if (parent) {
        raw->parent_ = parent->gameObject();
        parent->gameObject()->children_.push_back(root);
    } else {
        scene.roots_.push_back(root);
    }
    Attach(*raw, scene);
    if (raw->activeInHierarchy()) Activate(*raw);
    return raw;
}

GameObject* Engine::Instantiate(const Template& t, Vec3 position, Quat rotation,
                                Transform* parent) {
    GameObject* go = Instantiate(t, parent);
    if (go) go->transform().SetPositionAndRotation(position, rotation);
    return go;
}

void Engine::Destroy(GameObject* go, float delay) {
    if (!go) return;
    if (delay > 0) {
        timedDestroys_.push_back({Handle<GameObject>(go), time_.time + delay});
        return;
    }
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
    destroyQueue_.push_back(Handle<Object>(go));
}

void Engine::Destroy(Component* c) {
    if (!c || c->destroyPending_) return;
    c->destroyPending_ = true;
    destroyQueue_.push_back(Handle<Object>(c));
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    GameObject* root = go;
    while (root->parent_)
        root = root->parent_;
    if (root->scene_ == persistent_.get()) return;
    Scene* from = root->scene_;
    if (!from) return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                           [&](auto& p) { return p.get() == root; });
    if (it == from->roots_.end()) return;
    auto keep = *it;
    from->roots_.erase(it);
    persistent_->roots_.push_back(keep);
    root->ForEachInHierarchy([&](GameObject& g) { g.scene_ = persistent_.get(); });
}

Component* Engine::FindComponent(const ComponentType& type, bool includeInactive) const {
    for (Component* c : live_) {
        if (!c || c->destroyPending() || c->type_ != &type) continue;
        if (includeInactive || c->gameObject()->activeInHierarchy()) return c;
    }
    return nullptr;
}

GameObject* Engine::FindPath(const std::string& path) const {
    if (auto* g = active_->FindPath(path)) return g;
    return persistent_->FindPath(path);
}

GameObject* Engine::Find(const std::string& nameOrPath) const {
    if (nameOrPath.find('/') != std::string::npos) {
        GameObject* g = FindPath(nameOrPath);
        return g && g->activeInHierarchy() ? g : nullptr;
    }
    GameObject* found = nullptr;
    for (const Scene* s : {active_.get(), persistent_.get()}) {
        for (auto& r : s->roots_) {
            r->ForEachInHierarchy([&](GameObject& g) {
                if (!found && g.name == nameOrPath && g.activeInHierarchy() && !g.destroyPending())
                    found = &g;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    for (const Scene* s : {active_.get(), persistent_.get()}) {
        for (auto& r : s->roots_) {
            r->ForEachInHierarchy([&](GameObject& g) {
                if (!found && g.tag == tag && g.activeInHierarchy() && !g.destroyPending())
                    found = &g;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

// ---- activation ----

void Engine::Activate(GameObject& go) {
    // Awake and OnEnable, object by object, for everything now active under `go`.
    if (!go.activeInHierarchy() || go.destroyPending()) return;
    auto comps = go.components_;
    for (auto& c : comps) {
        if (c->destroyPending_ || !go.activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->enableCalled_ && go.activeInHierarchy() && !c->destroyPending_) {
            c->enableCalled_ = true;
            c->OnEnable();
            if (!c->started_) pendingStart_.push_back(Handle<Component>(c.get()));
        }
    }
    auto kids = go.children_;
    for (auto& k : kids)
        if (k->activeSelf_ && k->parent_ == &go) Activate(*k);
}

void Engine::Deactivate(GameObject& go) {
    // `go` has just become inactive in the hierarchy: disable everything under it that was
    // enabled, and stop its routines. Delayed calls keep running.
    auto comps = go.components_;
    for (auto& c : comps) {
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
        StopRoutines(*c);
    }
    auto kids = go.children_;
    for (auto& k : kids)
        if (k->activeSelf_) Deactivate(*k);
}

void Engine::OnActiveChanged(GameObject& go, bool was) {
    bool now = go.activeInHierarchy();
    if (now == was) return;
    if (now)
        Activate(go);
    else
        Deactivate(go);
}

void Engine::OnEnabledChanged(Component& c) {
    if (!c.go_->activeInHierarchy()) return;
    if (c.enabled_ && !c.enableCalled_) {
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        c.enableCalled_ = true;
        c.OnEnable();
        if (!c.started_) pendingStart_.push_back(Handle<Component>(&c));
    } else if (!c.enabled_ && c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
}

// ---- delayed calls and routines ----

void Engine::AddInvoke(Component& c, std::function<void()> fn, float delay, float repeat,
                       bool repeating) {
    invokes_.push_back({Handle<Component>(&c), std::move(fn), time_.time + std::max(0.0f, delay),
                        repeat, repeating, invokeSeq_++});
}

bool Engine::AddRoutine(Component& c, Routine r) {
    if (!r.valid()) return false;
    if (!c.go_ || !c.go_->activeInHierarchy()) {
        Log::Warning("routine not started: " + c.go_->name + " is inactive");
        return false;
    }
    auto e = std::make_unique<RoutineEntry>();
    e->owner = Handle<Component>(&c);
    e->ownerRaw = &c;
    e->routine = std::make_unique<Routine>(std::move(r));
    RoutineEntry* raw = e.get();
    routines_.push_back(std::move(e));
    // Run up to the first wait now.
    RoutineEntry* outer = running_;
    running_ = raw;
    raw->routine->Resume();
    running_ = outer;
    return true;
}

void Engine::StopRoutines(Component& c) {
    for (auto& e : routines_)
        if (e->ownerRaw == &c) e->stopped = true;
    // The entries go at the next sweep, never while their routine runs.
}

void Engine::RunInvokes() {
    // Due calls in order of their due time, then of scheduling.
    for (int guard = 0; guard < 1000; ++guard) {
        int best = -1;
        for (size_t i = 0; i < invokes_.size(); ++i) {
            auto& v = invokes_[i];
            if (v.due > time_.time) continue;
            if (best < 0 || v.due < invokes_[static_cast<size_t>(best)].due ||
                (v.due == invokes_[static_cast<size_t>(best)].due &&
                 v.seq < invokes_[static_cast<size_t>(best)].seq))
                best = static_cast<int>(i);
        }
        if (best < 0) break;
        Invocation v = invokes_[static_cast<size_t>(best)];
        Component* owner = v.owner.get();
        if (!owner || (v.repeating && v.repeat <= 0)) {
            invokes_.erase(invokes_.begin() + best);
            if (owner && v.repeating) {
                // A repeat interval of zero would never end; it runs once, like a plain call.
                v.fn();
            }
            continue;
        }
        if (v.repeating) {
            // Reschedule before calling, so that the call may schedule more.
            invokes_[static_cast<size_t>(best)].due += v.repeat;
            invokes_[static_cast<size_t>(best)].seq = invokeSeq_++;
        } else {
            invokes_.erase(invokes_.begin() + best);
        }
        v.fn();
    }
}

void Engine::ResumeRoutines(bool endOfFrame) {
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->stopped || !e->owner || e->routine->done()) continue;
        WaitState& w = e->routine->wait();
        bool due = false;
        if (endOfFrame) {
            due = w.kind == WaitKind::EndOfFrame && w.frame <= time_.frameCount;
        } else if (w.frame < time_.frameCount) {
            switch (w.kind) {
                case WaitKind::GameTime:
                    due = time_.time >= w.until - 1e-9;
                    break;
                case WaitKind::RealTime:
                    due = time_.unscaledTime >= w.until - 1e-9;
                    break;
                case WaitKind::NextFrame:
                    due = true;
                    break;
                case WaitKind::Condition:
                    due = !w.cond || w.cond();
                    break;
                case WaitKind::None:
                    due = true;
                    break;
                case WaitKind::EndOfFrame:
                    break;
            }
        }
        if (!due || e->stopped) continue;
        RoutineEntry* outer = running_;
        running_ = e;
        e->routine->Resume();
        running_ = outer;
    }
    // Sweep finished and stopped routines (none of them is running now).
    if (!running_)
        std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) {
            return e->stopped || !e->owner || e->routine->done();
        });
}

// ---- destroy ----

void Engine::DestroyComponentNow(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    StopRoutines(c);
    if (c.liveIndex_ >= 0 && c.liveIndex_ < static_cast<int>(live_.size()) &&
        live_[static_cast<size_t>(c.liveIndex_)] == &c) {
        live_[static_cast<size_t>(c.liveIndex_)] = nullptr;
        needCompact_ = true;
    }
    c.liveIndex_ = -1;
}

void Engine::DestroyNow(GameObject& go) {
    // Callbacks first, children before parents' removal, then drop ownership.
    go.destroyPending_ = true;
    go.ForEachInHierarchy([&](GameObject& g) {
        g.destroyPending_ = true;
        for (auto& c : g.components_) {
            c->destroyPending_ = true;
            DestroyComponentNow(*c);
        }
    });
    std::shared_ptr<GameObject> keep;
    auto drop = [&](std::vector<std::shared_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &go; });
        if (it != list.end()) {
            keep = *it;
            list.erase(it);
        }
    };
    if (go.parent_)
        drop(go.parent_->children_);
    else if (go.scene_)
        drop(go.scene_->roots_);
    go.parent_ = nullptr;
    // `keep` releases the tree here.
}

void Engine::FlushDestroys() {
    for (auto it = timedDestroys_.begin(); it != timedDestroys_.end();) {
        if (!it->go) {
            it = timedDestroys_.erase(it);
        } else if (time_.time >= it->at) {
            Destroy(it->go.get());
            it = timedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // Destroying may queue more (OnDestroy destroying others); keep going until empty.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : queue) {
            Object* o = h.get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                GameObject* owner = c->go_;
                DestroyComponentNow(*c);
                auto& list = owner->components_;
                std::erase_if(list, [c](auto& p) { return p.get() == c; });
            }
        }
    }
}

void Engine::Compact() {
    if (!needCompact_) return;
    std::erase(live_, nullptr);
    for (size_t i = 0; i < live_.size(); ++i)
        live_[i]->liveIndex_ = static_cast<int>(i);
    needCompact_ = false;
}

// ---- the frame ----

void Engine::RunStarts() {
    while (!pendingStart_.empty()) {
        auto list = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& h : list) {
            Component* c = h.get();
            if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::RunFixedSteps() {
    const double dt = time_.fixedDeltaTime;
    while (time_.fixedTime + dt <= time_.time + 1e-9) {
        time_.fixedTime += dt;
        time_.inFixedStep = true;
        size_t n = live_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = live_[i];
            if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
        }
        for (Scene* s : {active_.get(), persistent_.get()}) {
            auto systems = s->systems();
            for (SceneSystem* sys : systems)
                sys->FixedStep(static_cast<float>(dt));
        }
        time_.inFixedStep = false;
    }
}

void Engine::Frame(float unscaledDt) {
    // 1. time
    ++time_.frameCount;
    time_.unscaledDeltaTime = unscaledDt;
    time_.unscaledTime += unscaledDt;
    // Whatever the time scale, one frame covers at most maximumDeltaTime of game time, so the
    // fixed steps it catches up on stay bounded; a slow or sped-up frame drops the rest.
    time_.deltaTime = std::min(std::min(unscaledDt, time_.maximumDeltaTime) * time_.timeScale,
                               time_.maximumDeltaTime);
    time_.time += time_.deltaTime;

    // 2. input
    for (auto* m : modules_)
        m->BeginFrame();
    // 3. starts
    RunStarts();
    // 4. fixed steps, physics, contacts
    RunFixedSteps();
    // 5. starts of objects made during the fixed steps
    RunStarts();
    // 6. Update
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
    // 7. delayed calls and routines
    RunInvokes();
    ResumeRoutines(false);
    // 8. LateUpdate
    n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
    // 9. drawing and the interface pass
    for (auto* m : modules_)
        m->Draw();
    n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->OnGUI();
    }
    // 10. end of frame
    ResumeRoutines(true);
    for (auto* m : modules_)
        m->EndFrame();
    // 11. destroys
    FlushDestroys();
    Compact();
    // 12. scene switch
    if (pending_) SwitchScene();
    Compact();
}

}  // namespace th
