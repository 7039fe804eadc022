// Joints: a Bullet 6-dof constraint per joint, made once both of its bodies are in the world.
#include "platform/physics/PhysicsWorldImpl.h"

namespace th {

using namespace physics_detail;

// The world holds a bare pointer to the constraint, so it has to be removed there before it is
// freed. The rest of the state stays, and inWorld being false lets SyncJoint build anew.
void PhysicsWorld::Impl::DropJoint(ConfigurableJoint& j) {
    JointState& s = *j.state_;
    if (s.inWorld) world.removeConstraint(s.constraint.get());
    s.inWorld = false;
    s.constraint.reset();
}

bool PhysicsWorld::Impl::BodyReady(Rigidbody* rb, PhysicsWorld* w) {
    return rb && rb->world_ == w && rb->state_ && rb->state_->inWorld;
}

// Compares the joint with the snapshot taken when its constraint was built. A difference, or a
// body no longer ready, drops the constraint; it is rebuilt in the same call if the bodies are
// ready.
void PhysicsWorld::Impl::SyncJoint(ConfigurableJoint& j) {
    JointState& s = *j.state_;
    Rigidbody* own = j.gameObject()->GetComponent<Rigidbody>();
    Rigidbody* other = j.connectedBody.get();
    // A joint connected to its own body is treated as fixed to the world.
    if (other == own) other = nullptr;
    // A connected body that is not in the world yet makes the joint wait; it is not pinned to the
    // world meanwhile.
    bool want = BodyReady(own, &self) && (!other || BodyReady(other, &self));
    int motions[6] = {j.xMotion,        j.yMotion,        j.zMotion,
                      j.angularXMotion, j.angularYMotion, j.angularZMotion};
    float limits[5] = {j.linearLimit, j.lowAngularXLimit, j.highAngularXLimit, j.angularYLimit,
                       j.angularZLimit};
    // connectedAnchor is compared only when set by hand, since in automatic mode the code below
    // writes it.
    bool same = s.own == own && s.other == other && s.hadOther == (other != nullptr) &&
                s.anchor == j.anchor && s.collide == j.enableCollision &&
                std::equal(motions, motions + 6, s.motions) &&
                std::equal(limits, limits + 5, s.limits) &&
                (j.autoConfigureConnectedAnchor || s.connectedAnchor == j.connectedAnchor);
    if (s.inWorld && (!want || !same)) DropJoint(j);
    if (!want || s.inWorld) return;

    btRigidBody& a = *own->state_->body;
    Pose pa = WorldPose(own->gameObject());
    // Bullet places a body's origin at its centre of mass, hence the subtraction. With scale 2,
    // anchor X 1 and centre X 0.5, the frame sits at 1.5.
    btTransform frameOwn(btQuaternion::getIdentity(),
                         ToBt(Vec3::Scale(pa.scale, j.anchor) - own->state_->com));
    const btTransform& ownWorld = a.getWorldTransform();
    btTransform anchorWorld = ownWorld * frameOwn;
    if (other) {
        btRigidBody& b = *other->state_->body;
        const btTransform& bw = b.getWorldTransform();
        btVector3 inB;
        Pose pb = WorldPose(other->gameObject());
        if (j.autoConfigureConnectedAnchor) {
            inB = bw.inverse() * anchorWorld.getOrigin();
            // Written back in the connected body's local space, undoing position, rotation and
            // scale. An axis with zero scale gives 0 instead of a division by zero.
            Vec3 local = pb.rot.Inverse() * (FromBt(anchorWorld.getOrigin()) - pb.pos);
            auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
            j.connectedAnchor = {local.x * inv(pb.scale.x), local.y * inv(pb.scale.y),
                                 local.z * inv(pb.scale.z)};
        } else {
            inB = ToBt(Vec3::Scale(pb.scale, j.connectedAnchor) - other->state_->com);
        }
        // Expresses this body's rotation in the other's space, so the two frames coincide now and
        // angular limits count from the pose at the moment of joining.
        btTransform frameOther(bw.getRotation().inverse() * ownWorld.getRotation(), inB);
        s.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(b, a, frameOther, frameOwn);
    } else {
        btVector3 pw =
            j.autoConfigureConnectedAnchor ? anchorWorld.getOrigin() : ToBt(j.connectedAnchor);
        if (j.autoConfigureConnectedAnchor) j.connectedAnchor = FromBt(pw);
        btTransform frameWorld(ownWorld.getRotation(), pw);
        s.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
            btTypedConstraint::getFixedBody(), a, frameWorld, frameOwn);
    }
    // Bullet reads equal limits as locked and a lower limit above the upper one as free, hence 1
    // and -1.
    auto range = [](int motion, float lo, float hi, int axis, btGeneric6DofSpring2Constraint& c) {
        if (motion == JointMotion::Locked)
            c.setLimit(axis, 0, 0);
        else if (motion == JointMotion::Limited)
            c.setLimit(axis, lo, hi);
        else
            c.setLimit(axis, 1, -1);
    };
    auto& c = *s.constraint;
    // The sign is ignored: -0.5 allows half a metre either way, where a negative value used as it
    // is would swap the limits and free the axis.
    float lin = std::fabs(j.linearLimit);
    for (int i = 0; i < 3; ++i)
        range(motions[i], -lin, lin, i, c);
    range(j.angularXMotion, j.lowAngularXLimit * kDeg2Rad, j.highAngularXLimit * kDeg2Rad, 3, c);
    float ay = std::fabs(j.angularYLimit) * kDeg2Rad, az = std::fabs(j.angularZLimit) * kDeg2Rad;
    range(j.angularYMotion, -ay, ay, 4, c);
    range(j.angularZMotion, -az, az, 5, c);
    // Locked and limited axes hold firmly: a hitch should not stretch.
    for (int axis = 0; axis < 6; ++axis) {
        // ERP 0.9 corrects most of the error in each step, and CFM 0 adds no softness.
        c.setParam(BT_CONSTRAINT_STOP_ERP, 0.9f, axis);
        c.setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
    }
    c.setOverrideNumSolverIterations(20);
    // Bullet's flag disables collision between the linked bodies, so the setting is inverted.
    world.addConstraint(s.constraint.get(), !j.enableCollision);
    // Sleeping bodies would not react to the new constraint until something else woke them.
    a.activate(true);
    if (other) other->state_->body->activate(true);
    s.inWorld = true;
    s.own = own;
    s.other = other;
    s.hadOther = other != nullptr;
    // The snapshot is taken after connectedAnchor may have been filled in, so it matches what the
    // constraint uses.
    s.anchor = j.anchor;
    s.connectedAnchor = j.connectedAnchor;
    s.collide = j.enableCollision;
    std::copy(motions, motions + 6, s.motions);
    std::copy(limits, limits + 5, s.limits);
}

}  // namespace th
