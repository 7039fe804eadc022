/*
 * Builds, registers, wakes, finds and destroys the objects of the active and the persistent scene.
 * A new tree is linked to its parent or scene, then Attach enters its components in live_, then
 * Activate runs Awake and OnEnable and queues Start. Destroy marks and queues; FlushDestroys later
 * runs the callbacks and drops ownership, leaving nulls in live_ until Compact closes the gaps.
 * Code that changes live_ also has to keep the per-type lists in found_ in step and move the
 * hierarchy version on, because cached lookups rely on both.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/EngineInternals.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/engine/SceneLoader.h"

namespace th {

namespace {
Engine* g_engine = nullptr;
}

// ---- life ----

Engine::Engine(EngineConfig cfg) : cfg_(std::move(cfg)), in_(std::make_unique<Internals>()) {
    assert(!g_engine && "one Engine at a time");
    g_engine = this;
    active_ = std::make_unique<Scene>("Untitled", -1);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

Engine::~Engine() {
    UnloadActive();
    // Persistent objects go last.
    auto roots = persistent_->roots_;
    // DestroyNow erases each root from persistent_->roots_, so the loop walks a copy.
    for (auto& r : roots)
        DestroyNow(*r);
    persistent_->roots_.clear();
    in_->routines.clear();
    in_->invokes.clear();
    active_.reset();
    persistent_.reset();
    // Cleared last, because the OnDisable and OnDestroy callbacks run above may still call
    // Engine::Get().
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

// ---- objects ----

bool Engine::AddObjectsFromFile(const std::string& file, std::string* error) {
    std::string text, why;
    if (!ReadRegularFile(cfg_.contentDir + "/" + file, &text, &why)) {
        *error = file + ": cannot be read (" + why + ")";
        return false;
    }
    // Building into a scratch scene means a failed load returns before any root or template
    // reaches the active scene.
    Scene scratch("scratch", -1);
    std::vector<std::shared_ptr<GameObject>> roots;
    SceneLoader loader(cfg_.contentDir);
    if (!loader.Build(text, file, scratch, roots, error)) return false;
    for (auto& [name, t] : scratch.templates())
        active_->templates()[name] = t;
    for (auto& r : roots) {
        active_->roots_.push_back(r);
        Attach(*r, *active_);
    }
    // A second pass, so that an Awake in the first root can already find the objects of the later
    // ones.
    for (auto& r : roots)
        if (r->activeSelf() && !r->destroyPending()) Activate(*r);
    return true;
}

void Engine::Register(Component& c) {
    // An index of 0 or more means the component already has a slot; a second entry would make
    // lookups return it twice.
    if (c.liveIndex_ >= 0) return;
    c.liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(&c);
    // Appending keeps the existing lists in the order of live_. A type not asked for yet has no
    // list here; FoundListOf fills it from live_ on first use.
    for (auto& [type, list] : found_)
        if (void* t = list.cast(&c)) list.all.push_back({&c, t});
    NoteHierarchyChange();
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
    // On an object that is in no scene yet the component is just stored; Attach registers it later
    // with the whole tree.
    if (go.scene_) {
        Register(*c);
        if (go.activeInHierarchy()) {
            c->awoken_ = true;
            c->Awake();
            if (c->enabled_ && !c->destroyPending() && go.activeInHierarchy()) {
                c->enableCalled_ = true;
                c->OnEnable();
                in_->pendingStart.push_back(Handle<Component>(c.get()));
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
    // Awake and OnEnable of an active object have already run inside the call above, so they see
    // the template's own placement, not this one.
    if (go) go->transform().SetPositionAndRotation(position, rotation);
    return go;
}

void Engine::Destroy(GameObject* go, float delay) {
    if (!go) return;
    if (delay > 0) {
        // The object stays unmarked until its time comes: at game time 12 with a delay of 2.5 it
        // is due at the first flush from 14.5 on. The handle lets FlushDestroys drop the entry if
        // the object has gone before that.
        in_->timedDestroys.push_back({Handle<GameObject>(go), time_.time + delay});
        return;
    }
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
    NoteHierarchyChange();
    in_->destroyQueue.push_back(Handle<Object>(go));
}

void Engine::Destroy(Component* c) {
    if (!c || c->destroyPending_) return;
    c->destroyPending_ = true;
    // FindObjectsOfType filters out pending components when it rebuilds its active list, which it
    // does only after the version moves.
    NoteHierarchyChange();
    in_->destroyQueue.push_back(Handle<Object>(c));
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
    // Holds the tree while it is in neither root list; erasing the last owner would free it.
    auto keep = *it;
    from->roots_.erase(it);
    persistent_->roots_.push_back(keep);
    root->ForEachInHierarchy([&](GameObject& g) { g.scene_ = persistent_.get(); });
    NoteHierarchyChange();
}

Component* Engine::FindComponent(const ComponentType& type, bool includeInactive) const {
    for (Component* c : live_) {
        // Slots are null between a destroy and the next Compact. The type has to match exactly,
        // unlike in FindObjectOfType, whose dynamic_cast also accepts derived classes.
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
                // The walk goes on after a match, so testing found keeps the first one from being
                // overwritten.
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
    // Callbacks may add or remove components, which would invalidate iterators into
    // go.components_. The copy also keeps each component alive during the loop; one added
    // meanwhile is woken by AddComponent itself.
    auto comps = go.components_;
    for (auto& c : comps) {
        if (c->destroyPending_ || !go.activeInHierarchy()) continue;
        if (!c->awoken_) {
            // Set before the call, so that an Awake which switches its own object off and on does
            // not get woken again.
            c->awoken_ = true;
            c->Awake();
        }
        // Awake may have disabled or destroyed the component, switched the object off, or already
        // caused OnEnable, so all of this is tested afresh.
        if (c->enabled_ && !c->enableCalled_ && go.activeInHierarchy() && !c->destroyPending_) {
            c->enableCalled_ = true;
            c->OnEnable();
            if (!c->started_) in_->pendingStart.push_back(Handle<Component>(c.get()));
        }
    }
    auto kids = go.children_;
    // A callback may have moved a child elsewhere; the parent test leaves such a child out.
    for (auto& k : kids)
        if (k->activeSelf_ && k->parent_ == &go) Activate(*k);
}

void Engine::Deactivate(GameObject& go) {
    // `go` has just become inactive in the hierarchy: disable everything under it that was
    // enabled, and stop its routines. Delayed calls keep running.
    auto comps = go.components_;
    for (auto& c : comps) {
        // enableCalled_ pairs each OnDisable with an earlier OnEnable. enabled_ is left alone, so
        // the next activation enables the component again.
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
    // Switching an object under an inactive parent changes nothing in the hierarchy, so no
    // callbacks run.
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
        if (!c.started_) in_->pendingStart.push_back(Handle<Component>(&c));
    } else if (!c.enabled_ && c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
}

// ---- destroy ----

void Engine::DestroyComponentNow(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    StopRoutines(c);
    NoteHierarchyChange();
    if (c.liveIndex_ >= 0 && c.liveIndex_ < static_cast<int>(live_.size()) &&
        live_[static_cast<size_t>(c.liveIndex_)] == &c) {
        // The slot is emptied rather than erased, so the other components' liveIndex_ values stay
        // right until Compact.
        live_[static_cast<size_t>(c.liveIndex_)] = nullptr;
        needCompact_ = true;
    }
    c.liveIndex_ = -1;
    // These lists hold raw pointers that FindObjectsOfType dereferences, so the entry has to go
    // before the component is freed.
    for (auto& [type, list] : found_)
        if (list.cast(&c))
            std::erase_if(list.all, [&c](const Found& f) { return f.component == &c; });
}

void Engine::DestroyNow(GameObject& go) {
    // Callbacks first, children before parents' removal, then drop ownership.
    go.destroyPending_ = true;
    NoteHierarchyChange();
    go.ForEachInHierarchy([&](GameObject& g) {
        g.destroyPending_ = true;
        for (auto& c : g.components_) {
            c->destroyPending_ = true;
            DestroyComponentNow(*c);
        }
    });
    // The list entry may be the last owner; without this copy, erasing it could free go before its
    // parent_ is cleared below.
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
    for (auto it = in_->timedDestroys.begin(); it != in_->timedDestroys.end();) {
        if (!it->go) {
            it = in_->timedDestroys.erase(it);
        } else if (time_.time >= it->at) {
            // With no delay this marks and queues the object, so the loop below destroys it in the
            // same flush.
            Destroy(it->go.get());
            it = in_->timedDestroys.erase(it);
        } else {
            ++it;
        }
    }
    // Destroying may queue more (OnDestroy destroying others); keep going until empty.
    while (!in_->destroyQueue.empty()) {
        // Destroys requested by callbacks land in the emptied member queue and get the next round,
        // leaving the vector being walked untouched.
        auto queue = std::move(in_->destroyQueue);
        in_->destroyQueue.clear();
        for (auto& h : queue) {
            Object* o = h.get();
            // With a parent and its child both queued, destroying the parent can free the child
            // first, and its handle then gives null.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                GameObject* owner = c->go_;
                DestroyComponentNow(*c);
                auto& list = owner->components_;
                // Comes last, since erasing the owning pointer may free the component.
                std::erase_if(list, [c](auto& p) { return p.get() == c; });
            }
        }
    }
}

void Engine::Compact() {
    if (!needCompact_) return;
    NoteHierarchyChange();  // indices into live_ move
    std::erase(live_, nullptr);
    // With live_ holding A, null, C, the erase moves C from slot 2 to slot 1, and its liveIndex_
    // has to follow.
    for (size_t i = 0; i < live_.size(); ++i)
        live_[i]->liveIndex_ = static_cast<int>(i);
    needCompact_ = false;
}

}  // namespace th
