#pragma once
// Builds object trees from scene files (JSON). Nothing is attached to a scene, and no callback
// runs, until the whole file has loaded; a file with an unknown type, field or operation, a
// value of the wrong kind or a reference that points nowhere fails as a whole with one message
// naming the file and the path inside it ("scenes/menu.json: /objects/2/components/0/Panels/1:
// no object at 'Canvas/Pause'").
//
// Scene file:
//   { "name": "MainMenu",
//     "templates": { "Sign": <object> },
//     "objects": [ <object>, ... ] }
// Object:
//   { "name": "Pause", "tag": "Untagged", "layer": "Default" | 0, "active": true,
//     "position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z],
//     "components": [ { "type": "Button", "enabled": true, "<field>": <value>, ... } ],
//       (a field named "type", "enabled" or "fields" goes in "fields": {"type": 3})
//     "children": [ <object>, ... ] }
//   or { "include": "levels/parking/level01.json", "name"?, "active"?, "position"?,
//        "rotation"? }: the object tree of that file, with those overrides.
// Values: numbers, booleans, strings; [x,y] / [x,y,z]; colours [r,g,b(,a)] or "#rrggbb(aa)";
//   references {"ref": "Canvas/Pause"} from a scene root, or {"ref": "./Body/Wheel"} from the
//   root of the file (or template) being built, "." being that root; null for none;
//   templates {"template": "Sign"}; lists as arrays; records as objects;
//   events as arrays of {"call": "Type.operation", "arg"?: value, "target"?: "path"}.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Template.h"

namespace th {

class SceneLoader {
public:
    explicit SceneLoader(std::string contentDir) : contentDir_(std::move(contentDir)) {}

    // Builds the scene file's templates into `scene` and its root objects into `roots`.
    bool Build(const std::string& text, const std::string& fileName, Scene& scene,
               std::vector<std::shared_ptr<GameObject>>& roots, std::string* error);
    // Builds a template's objects; references outside it resolve against `scene` and the
    // persistent scene.
    std::shared_ptr<GameObject> BuildTemplate(const Template& t, Scene& scene, std::string* error);

    // Tree assembly used while building (no callbacks run).
    static void AddComponentTo(GameObject& go, std::shared_ptr<Component> c,
                               const ComponentType& t);
    static void AddChildTo(GameObject& parent, std::shared_ptr<GameObject> child);
    static void ClearChildren(GameObject& parent) { parent.children_.clear(); }
    static void SetActiveFlag(GameObject& go, bool active) { go.activeSelf_ = active; }
    static void SetEnabledFlag(Component& c, bool enabled) { c.enabled_ = enabled; }
    static void SetSceneName(Scene& s, const std::string& name) { s.name_ = name; }

private:
    std::string contentDir_;
};

}  // namespace th
