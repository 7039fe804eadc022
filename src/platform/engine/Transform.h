#pragma once
// Placement of an object relative to its parent: local position, rotation and scale. The
// world placement is derived from the parent chain on demand. Every GameObject has exactly one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace th {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : go_(owner) {}

    GameObject* gameObject() const { return go_; }

    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale = Vec3::One();

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetPositionAndRotation(Vec3 world, Quat rot) {
        SetPosition(world);
        SetRotation(rot);
    }

    Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) {
        localRotation = Quat::Euler(deg);
        Touch();
    }
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    // Rotation about the vertical axis of the world rotation, in [0, 360) degrees.
    float heading() const { return eulerAngles().y; }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vec3 localEulerDeg) {
        localRotation = localRotation * Quat::Euler(localEulerDeg);
        Touch();
    }
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());

    // Hierarchy (forwarded to the owning object).
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Finds a descendant by a '/'-separated path of names, or nullptr.
    Transform* Find(const std::string& path) const;

    // When this transform (not its parents) last changed: a reading of one clock shared by every
    // transform, taken by each setter, so a later change carries a higher stamp. The physics
    // world compares the stamps up an object's parent chain with the clock when it last looked,
    // to find what moved without working poses out again. Code that writes the fields directly
    // calls Touch() afterwards.
    std::uint64_t version() const { return version_; }
    void Touch() { version_ = ++clock_; }
    static std::uint64_t clock() { return clock_; }

private:
    // The world placement as last worked out, and what it was worked out from: the local fields
    // (bit for bit), the parent and the parent's placement (by its generation, a number from one
    // counter that no two workings-out share). Asking again with all of them unchanged gives the
    // same answer without the arithmetic; any difference works it out again, from the root down
    // as far as needed.
    struct World {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        Vec3 fromPosition;
        Quat fromRotation;
        Vec3 fromScale;
        const Transform* fromParent = nullptr;
        std::uint64_t fromParentGeneration = 0;
        std::uint64_t generation = 0;  // 0 until first worked out
    };
    const World& world() const;

    std::vector<std::shared_ptr<GameObject>>* siblings() const;
    GameObject* go_;
    std::uint64_t version_ = 0;
    mutable World world_;
    static inline std::uint64_t clock_ = 0;
    static inline std::uint64_t generations_ = 0;
};

}  // namespace th
