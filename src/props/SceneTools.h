#pragma once
// Small camera and authoring tools: a test character controller, a follow-from-above camera, a
// slowly turning showcase camera, the mini-map's on-screen picture, a drag-to-spin turntable,
// the authoring scene's placeholder replacer and an empty camera test component.
#include <string>

#include "platform/engine/Registry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"

namespace th {

// Each frame: turns about the vertical axis by "Horizontal" × turningSpeed × frame time
// (degrees) and moves along its own z axis by "Vertical" × movementSpeed × frame time.
class Player : public Component {
public:
    float movementSpeed = 10;
    float turningSpeed = 60;

    void Update() override;

    static void Reflect(Fields<Player>& f) {
        f.field("movementSpeed", &Player::movementSpeed)
            .field("turningSpeed", &Player::turningSpeed);
    }
};

// After every update: MainTarget's x and z at its own height, MainTarget's yaw with its own
// pitch and roll.
class FollowCharacter : public Component {
public:
    Handle<GameObject> MainTarget;

    void LateUpdate() override;

    static void Reflect(Fields<FollowCharacter>& f) {
        f.field("MainTarget", &FollowCharacter::MainTarget);
    }
};

// After every update: turns about the vertical axis by Speed × the real frame time (degrees),
// so it keeps turning while the game is paused or slowed.
class CameraRotation : public Component {
public:
    float Speed = 0;

    void LateUpdate() override;

    static void Reflect(Fields<CameraRotation>& f) { f.field("Speed", &CameraRotation::Speed); }
};

// On every interface pass draws MiniMapTexture (a picture name: "@<target texture>") tinted by
// MiniMapMaterial's colour into (x × screen width, y × screen height, w × width, h × height).
class GUIManager : public Component {
public:
    std::string MiniMapTexture;
    Material MiniMapMaterial{Color{1, 1, 1, 1}};
    float offset = 10;  // not read
    float x = 0, y = 0, h = 0.25f, w = 0.25f;

    void OnGUI() override;

    static void Reflect(Fields<GUIManager>& f) {
        f.field("MiniMapTexture", &GUIManager::MiniMapTexture)
            .field("MiniMapMaterial", &GUIManager::MiniMapMaterial)
            .field("offset", &GUIManager::offset)
            .field("x", &GUIManager::x)
            .field("y", &GUIManager::y)
            .field("h", &GUIManager::h)
            .field("w", &GUIManager::w);
    }
};

// A drag-to-spin turntable: while the pointer drags over its collider, a torque of
// (0, −1, 0) × ("Mouse X" × rotationSpeed × frame time) on its rigid body.
class Rotator : public Component {
public:
    int rotationSpeed = 100;
    bool draging = false;  // not used
    Handle<Rigidbody> rb;

    void Start() override;
    void Update() override;
    // The torque for one frame of a drag that moved the "Mouse X" axis by `mouseX`.
    Vec3 DragTorque(float mouseX, float dt) const;

    static void Reflect(Fields<Rotator>& f) {
        f.field("rotationSpeed", &Rotator::rotationSpeed)
            .field("draging", &Rotator::draging)
            .field("rb", &Rotator::rb);
    }

private:
    bool dragging_ = false;  // the press that is held began over the collider
};

// The authoring tool: ReplaceAll puts the first child of TemplateDummyObjectsParent under Parent
// in the place (local rotation, position and scale) of each child of OurMainObjectsParent in
// turn, naming it Name + "_" + its number, and logs the count and a "Loop" per child.
// TemplateDummyObjectsParent needs at least as many children.
class Replacer : public Component {
public:
    Handle<GameObject> OurMainObjectsParent;
    Handle<GameObject> TemplateDummyObjectsParent;
    Handle<GameObject> Parent;
    std::string Name;

    void ReplaceAll();

    static void Reflect(Fields<Replacer>& f) {
        f.field("OurMainObjectsParent", &Replacer::OurMainObjectsParent)
            .field("TemplateDummyObjectsParent", &Replacer::TemplateDummyObjectsParent)
            .field("Parent", &Replacer::Parent)
            .field("Name", &Replacer::Name)
            .op("ReplaceAll", &Replacer::ReplaceAll);
    }
};

// An empty component.
class CAmeraTest : public Component {
public:
    static void Reflect(Fields<CAmeraTest>&) {}
};

}  // namespace th
