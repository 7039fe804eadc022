#pragma once
// Ties this object's Rigidbody to `connectedBody` (or to a fixed point in the world when it is
// null). Each linear and angular axis of the joint frame (this object's local axes) is locked,
// limited or free; the default is a ball joint: position locked, rotation free, as for a tow hitch.
//
// `connectedBody` may be set or cleared at any time (a trailer hitched when the car reaches it);
// the joint takes the change at the next fixed step. With `autoConfigureConnectedAnchor` the
// connected anchor is placed, at that moment, where this joint's anchor is, so the bodies are
// held as they stand; otherwise `connectedAnchor` (in the connected body's local space) is used.
#include <memory>

#include "platform/engine/Registry.h"
#include "platform/physics/JointMotion.h"
#include "platform/physics/Rigidbody.h"

namespace th {

class PhysicsWorld;
struct JointState;

class ConfigurableJoint : public Component {
public:
    ConfigurableJoint();
    ~ConfigurableJoint() override;

    Handle<Rigidbody> connectedBody;
    Vec3 anchor;           // this object's local space
    Vec3 connectedAnchor;  // the connected body's local space (world space with no body)
    bool autoConfigureConnectedAnchor = true;
    int xMotion = JointMotion::Locked;
    int yMotion = JointMotion::Locked;
    int zMotion = JointMotion::Locked;
    int angularXMotion = JointMotion::Free;
    int angularYMotion = JointMotion::Free;
    int angularZMotion = JointMotion::Free;
    float linearLimit = 0;         // metres either way on limited linear axes
    float lowAngularXLimit = -45;  // degrees
    float highAngularXLimit = 45;  // degrees
    float angularYLimit = 45;      // degrees either way
    float angularZLimit = 45;      // degrees either way
    bool enableCollision = false;  // let the two bodies collide with each other

    // The constraint is in the world (both bodies are).
    bool isConnected() const;
    // World position of the anchor on this body.
    Vec3 worldAnchor() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<ConfigurableJoint>& f) {
        f.field("connectedBody", &ConfigurableJoint::connectedBody)
            .field("anchor", &ConfigurableJoint::anchor)
            .field("connectedAnchor", &ConfigurableJoint::connectedAnchor)
            .field("autoConfigureConnectedAnchor", &ConfigurableJoint::autoConfigureConnectedAnchor)
            .field("xMotion", &ConfigurableJoint::xMotion)
            .field("yMotion", &ConfigurableJoint::yMotion)
            .field("zMotion", &ConfigurableJoint::zMotion)
            .field("angularXMotion", &ConfigurableJoint::angularXMotion)
            .field("angularYMotion", &ConfigurableJoint::angularYMotion)
            .field("angularZMotion", &ConfigurableJoint::angularZMotion)
            .field("linearLimit", &ConfigurableJoint::linearLimit)
            .field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
            .field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
            .field("angularYLimit", &ConfigurableJoint::angularYLimit)
            .field("angularZLimit", &ConfigurableJoint::angularZLimit)
            .field("enableCollision", &ConfigurableJoint::enableCollision);
    }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<JointState> state_;
};

}  // namespace th
