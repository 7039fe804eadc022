#pragma once
// The engine: owns the scenes, the objects in them and the frame loop. One Engine runs at a time
// (Engine::Get()); tests make a fresh one each.
//
// Frame order (Frame()):
//   1. time advances (game time by deltaTime * timeScale, real time by the frame time)
//   2. modules' BeginFrame (input)
//   3. pending Start calls
//   4. fixed steps for the accumulated game time: FixedUpdate, then each scene system
//      (physics and its contact callbacks)
//   5. pending Start calls of objects made during the fixed steps
//   6. Update
//   7. due delayed calls, then routine resumptions (game time, real time, next frame, condition)
//   8. LateUpdate
//   9. modules' Draw, then the interface pass (OnGUI)
//  10. end-of-frame routine resumptions
//  11. deferred destroys
//  12. a pending scene switch
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace th {

// A scene load in progress. progress runs from 0 to 0.9 while loading and is 1 when done.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool failed = false;
    std::string error;
};

// Something outside the scenes that runs every frame: input, drawing, audio, services.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void BeginFrame() {}
    virtual void Draw() {}
    virtual void EndFrame() {}
};

// What the frame loop measured of a frame, in milliseconds of wall time: the simulation (from the
// end of input to the start of drawing: starts, fixed steps, updates, delayed calls, routines,
// LateUpdate) and the share of it the scene systems' fixed steps took (the physics worlds, with
// their contact callbacks). Ready for the modules' Draw of the same frame.
struct FrameCost {
    float simulationMs = 0;
    float physicsMs = 0;
};

// One entry of the build list: a scene's name and its file relative to the content folder.
// An entry with an empty name is a gap in the build indices.
struct BuildEntry {
    std::string name;
    std::string file;
};

struct EngineConfig {
    std::string contentDir = TRAILHEAD_CONTENT_DIR;
    std::vector<BuildEntry> buildList;  // by build index
};

class Engine {
public:
    explicit Engine(EngineConfig cfg = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

    const EngineConfig& config() const { return cfg_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // ---- frames ----
    void Frame(float unscaledDeltaTime);
    void AddModule(EngineModule* m) { modules_.push_back(m); }
    const FrameCost& frameCost() const { return frameCost_; }
    void RemoveModule(EngineModule* m);
    // Nothing shows the scenes (a headless run): frames leave out the LateUpdate of components
    // that only serve the view (kViewOnly in Component.h), which changes no outcome.
    void SetHeadless(bool headless);
    bool headless() const { return headless_; }

    // ---- scenes ----
    Scene& activeScene() { return *active_; }
    // The scene that holds objects surviving scene loads.
    Scene& persistentScene() { return *persistent_; }
    int sceneCountInBuildSettings() const { return static_cast<int>(cfg_.buildList.size()); }
    // Build index of a scene name, or -1.
    int BuildIndexOf(const std::string& name) const;
    // Scene name of a build index ("" if there is none).
    std::string SceneNameOf(int buildIndex) const;
    // Schedules a switch to that scene at the end of this frame. A scene that fails to load
    // leaves the current one running (the reason is logged). Returns false for an unknown scene.
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Replaces the active scene at once with one built from JSON text (tests and tools).
    // Returns false and sets *error when it does not load; the current scene stays then.
    bool LoadSceneFromText(const std::string& json, const std::string& fileName, std::string* error,
                           int buildIndex = -1);
    // Class-wide: told the scene's name just before a scene is built, before any of its
    // components wakes (the replays set the random state there); null, nobody is told.
    static std::function<void(const std::string& scene)> beforeSceneBuild;
    // A scene switch has been asked for and has not happened yet.
    bool sceneSwitchPending() const;
    // Counts completed scene switches; lets a caller see a load land.
    long sceneLoadCount() const { return sceneLoads_; }

    // ---- objects ----
    // Builds the objects of a scene-format file (relative to the content folder) into the active
    // scene and runs their Awake/OnEnable. Returns false, with the reason, when it does not load.
    bool AddObjectsFromFile(const std::string& file, std::string* error);
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Makes live objects from a template, under parent (or at the scene root), and runs their
    // Awake/OnEnable at once.
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    Component* AddComponent(GameObject& go, const ComponentType& type);
    // Destroyed at the end of the frame (after `delay` seconds of game time when given).
    void Destroy(GameObject* go, float delay = 0);
    void Destroy(Component* c);
    // Moves the object's root to the persistent scene.
    void DontDestroyOnLoad(GameObject* go);

    // First component of type T on an object active in the hierarchy (or any, when asked), in
    // creation order, searching the active scene and the persistent one.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    // Every component of type T (on active objects unless asked), in creation order. The answer
    // is kept until an object or component comes, goes, or changes its active state, so the
    // renderer's per-frame lookups do not walk every inactive level's components.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    Component* FindComponent(const ComponentType& type, bool includeInactive = false) const;
    // An active object by name, or by '/'-separated path from a root.
    GameObject* Find(const std::string& nameOrPath) const;
    // Any object (active or not) by path from a root of the active or the persistent scene.
    GameObject* FindPath(const std::string& path) const;
    GameObject* FindWithTag(const std::string& tag) const;

    // ---- called by GameObject / Component ----
    // Something changed which components FindObjectsOfType would find.
    static void NoteHierarchyChange() { ++hierarchyVersion_; }
    // Counts those changes (objects made, destroyed, activated, re-parented or moved to another
    // scene); the physics world looks at parent chains again only when it moves on.
    static std::uint64_t hierarchyVersion() { return hierarchyVersion_; }
    void OnActiveChanged(GameObject& go, bool wasActiveInHierarchy);
    void OnEnabledChanged(Component& c);
    void AddInvoke(Component& c, std::function<void()> fn, float delay, float repeat,
                   bool repeating);
    // Returns the routine's id, 0 when it did not start.
    long AddRoutine(Component& c, Routine r);
    void StopRoutines(Component& c);
    void StopRoutine(Component& c, long id);
    void Attach(GameObject& go, Scene& scene);  // registers a built tree with the engine

private:
    struct Internals;  // EngineInternals.h

    void Register(Component& c);
    void Activate(GameObject& go);
    void Deactivate(GameObject& go);
    void RunStarts();
    void RunFixedSteps();
    template <class F>
    void ForEachRunning(unsigned callback, F&& call);
    void RunInvokes();
    void ResumeRoutines(bool endOfFrame);
    void FlushDestroys();
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void SwitchScene();
    bool BuildSceneFromFile(int buildIndex, std::string* error);
    void UnloadActive();
    void Compact();

    EngineConfig cfg_;
    TimeState time_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Component*> live_;  // creation order; null where destroyed until compacted
    bool needCompact_ = false;
    std::unique_ptr<Internals> in_;
    long sceneLoads_ = 0;
    std::vector<EngineModule*> modules_;

    // FindObjectsOfType's lists by type: every registered component of the type in creation
    // order, kept as components come and go (Register, DestroyComponentNow), and those of them
    // on active objects, worked out from it again for each hierarchy version.
    struct Found {
        Component* component;
        void* asType;
    };
    struct FoundList {
        void* (*cast)(Component*) = nullptr;  // the component as the type, or null
        std::vector<Found> all;
        std::uint64_t activeVersion = ~std::uint64_t{0};
        std::vector<void*> active;
    };
    template <class T>
    FoundList& FoundListOf() const;
    mutable std::unordered_map<std::type_index, FoundList> found_;
    // Indices into live_ of the components on active objects that have each frame callback
    // (by bit of ComponentType::Callback), for one hierarchy version.
    static constexpr int kFrameCallbacks = 4;
    std::vector<size_t> onActive_[kFrameCallbacks];
    std::uint64_t onActiveVersion_ = ~std::uint64_t{0};
    bool headless_ = false;
    FrameCost frameCost_;
    std::vector<SceneSystem*> stepSystems_;
    static inline std::uint64_t hierarchyVersion_ = 0;
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (Component* c : live_) {
        if (!c || c->destroyPending()) continue;
        if (auto* t = dynamic_cast<T*>(c);
            t && (includeInactive || c->gameObject()->activeInHierarchy()))
            return t;
    }
    return nullptr;
}

template <class T>
Engine::FoundList& Engine::FoundListOf() const {
    auto [it, made] = found_.try_emplace(std::type_index(typeid(T)));
    FoundList& list = it->second;
    if (made) {
        list.cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
        for (Component* c : live_)
            if (c)
                if (void* t = list.cast(c)) list.all.push_back({c, t});
    }
    return list;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    FoundList& list = FoundListOf<T>();
    std::vector<T*> out;
    if (includeInactive) {
        out.reserve(list.all.size());
        for (const Found& f : list.all)
            if (!f.component->destroyPending()) out.push_back(static_cast<T*>(f.asType));
        return out;
    }
    if (list.activeVersion != hierarchyVersion_) {
        list.active.clear();
        for (const Found& f : list.all)
            if (!f.component->destroyPending() && f.component->gameObject()->activeInHierarchy())
                list.active.push_back(f.asType);
        list.activeVersion = hierarchyVersion_;
    }
    out.reserve(list.active.size());
    for (void* p : list.active)
        out.push_back(static_cast<T*>(p));
    return out;
}

}  // namespace th
