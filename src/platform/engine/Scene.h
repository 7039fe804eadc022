#pragma once
// A loaded scene: its root objects, its templates and the per-scene systems (the physics world,
// for one) that live and die with it.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"

namespace th {

// A per-scene service the engine steps with the scene (e.g. the physics world).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Runs once per fixed step, after every component's FixedUpdate.
    virtual void FixedStep(float /*dt*/) {}
};

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

    // Finds an object by a '/'-separated path of names from a root ("Canvas/Panels/Pause").
    GameObject* FindPath(const std::string& path) const;
    const Template* FindTemplate(const std::string& name) const;
    std::map<std::string, Template>& templates() { return templates_; }

    template <class S>
    S* System() const {
        auto it = systems_.find(std::type_index(typeid(S)));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    template <class S>
    S& AddSystem(std::unique_ptr<S> s) {
        auto& slot = systems_[std::type_index(typeid(S))];
        slot = std::move(s);
        systemOrder_.push_back(slot.get());
        return static_cast<S&>(*slot);
    }
    const std::vector<SceneSystem*>& systems() const { return systemOrder_; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    friend class SceneLoader;
    std::string name_;
    int buildIndex_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    std::map<std::string, Template> templates_;
    std::map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemOrder_;
};

}  // namespace th
