#include "platform/vehicle/TireVehicle.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle/WheelRaycaster.h"

namespace th {

namespace {

constexpr int kIterations = 4;        // tyre solver passes per step
constexpr float kBumpStiffness = 15;  // bump stop, as a multiple of the spring

btRigidBody* Movable(const btCollisionObject* o) {
    btRigidBody* b = const_cast<btRigidBody*>(btRigidBody::upcast(o));
    return b && b->getInvMass() > 0 ? b : nullptr;
}

btVector3 PointVelocity(const btRigidBody* b, const btVector3& p) {
    return b ? b->getVelocityInLocalPoint(p - b->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

void Push(btRigidBody& body, btRigidBody* ground, const btVector3& impulse, const btVector3& at) {
    body.applyImpulse(impulse, at - body.getCenterOfMassPosition());
    if (ground) ground->applyImpulse(-impulse, at - ground->getCenterOfMassPosition());
}

// One tyre's contact in the solver.
struct Contact {
    TireVehicle::Wheel* w;
    btRigidBody* ground;
    btVector3 p, lateralAt, f, s;
    float massF, massS;    // effective mass along f at p and along s at lateralAt
    float limitF, limitS;  // friction impulse limits this step
    float drive, brake, roll;
    float gravityF, gravityS;  // velocity gravity adds this step along f and s
    bool braking;
    float L = 0, S = 0, B = 0;  // accumulated impulses: along f, along s, of the brake/rolling part
    float demand = 0;           // last unclamped demand as a fraction of the static grip
};

}  // namespace

TireVehicle::TireVehicle(btRigidBody* chassis, WheelRaycaster* raycaster)
    : btRaycastVehicle(btVehicleTuning(), chassis, raycaster), ray_(raycaster) {
    // Our axes: X right, Y up, Z forward.
    setCoordinateSystem(0, 1, 2);
}

void TireVehicle::AddWheel(const btVector3& connection, float radius, float travel) {
    btVehicleTuning tuning;
    tuning.m_maxSuspensionTravelCm = travel * 100;
    addWheel(connection, btVector3(0, -1, 0), btVector3(-1, 0, 0), travel, radius, tuning, false);
    wheels.emplace_back();
    wheels.back().radius = radius;
    wheels.back().travel = travel;
}

void TireVehicle::Simulate(btScalar dt, bool push) {
    btRigidBody& body = *getRigidBody();
    const btTransform& frame = body.getCenterOfMassTransform();
    const btVector3 up = frame.getBasis().getColumn(1);
    const btVector3 right = frame.getBasis().getColumn(0);
    const btVector3 fwd = frame.getBasis().getColumn(2);
    const btVector3 com = frame.getOrigin();
    const btVector3 g = body.getGravity();
    push = push && body.getInvMass() > 0 && dt > 0;

    // Rays and suspension.
    std::vector<Contact> contacts;
    contacts.reserve(wheels.size());
    for (int i = 0; i < getNumWheels(); ++i) {
        btWheelInfo& info = m_wheelInfo[i];
        Wheel& w = wheels[static_cast<size_t>(i)];
        info.m_suspensionRestLength1 = w.travel;
        info.m_maxSuspensionTravelCm = w.travel * 100;
        info.m_wheelsRadius = w.radius;
        info.m_steering = w.steer;
        rayCast(info);
        w.grounded = info.m_raycastInfo.m_isInContact;
        w.ground = w.grounded ? ray_->hit : nullptr;
        w.load = 0;
        w.forwardSlip = w.sideSlip = 0;
        if (!w.grounded) {
            w.compression = 0;
            w.slidingForward = w.slidingSide = false;
            continue;
        }
        btRigidBody* ground = Movable(w.ground);
        btVector3 n = info.m_raycastInfo.m_contactNormalWS;
        btVector3 p = info.m_raycastInfo.m_contactPointWS;
        // Past full compression the tyre meets the bump stop.
        float length = ray_->fraction * (w.travel + w.radius) - w.radius;
        float compression = w.travel - length;
        w.compression = std::min(compression, w.travel);
        btVector3 v = PointVelocity(&body, p) - PointVelocity(ground, p);
        float along = std::max(0.1f, n.dot(up));
        float closing = -n.dot(v) / along;
        float force =
            w.spring * std::max(0.0f, compression - w.target * w.travel) + w.damper * closing;
        if (compression > w.travel) force += kBumpStiffness * w.spring * (compression - w.travel);
        w.load = std::max(0.0f, force);
        w.point = p;
        w.normal = n;

        // The tyre's directions on the ground: the axle turned by the steering, flattened.
        float cs = std::cos(w.steer), sn = std::sin(w.steer);
        btVector3 axle = right * cs - fwd * sn;
        btVector3 s = axle - n * axle.dot(n);
        if (s.length2() < 1e-8f) continue;
        s.normalize();
        btVector3 f = s.cross(n).normalized();
        w.forward = f;
        w.side = s;
        w.sideSlip = v.dot(s);
        w.forwardSlip = 0;

        if (!push) continue;
        Push(body, ground, n * (w.load * dt), p);

        Contact c{};
        c.w = &w;
        c.ground = ground;
        c.p = p;
        // Sideways forces act nearer the centre of mass the less they should tip the body.
        c.lateralAt = p + up * (up.dot(com - p) * (1 - std::clamp(w.rollInfluence, 0.0f, 1.0f)));
        c.f = f;
        c.s = s;
        auto mass = [&](const btVector3& at, const btVector3& dir) {
            float d = body.computeImpulseDenominator(at, dir);
            if (ground) d += ground->computeImpulseDenominator(at, dir);
            return d > 0 ? 1.0f / d : 0.0f;
        };
        c.massF = mass(p, f);
        c.massS = mass(c.lateralAt, s);
        float normalImpulse = w.load * dt;
        float gf = w.slidingForward ? w.slideForward : w.gripForward;
        float gs = w.slidingSide ? w.slideSide : w.gripSide;
        c.limitF = std::max(0.0f, gf) * normalImpulse;
        c.limitS = std::max(0.0f, gs) * normalImpulse;
        float r = std::max(w.radius, 0.05f);
        c.drive = w.motorTorque / r * dt;
        c.brake = std::max(0.0f, w.brakeTorque) / r * dt;
        c.roll = std::max(0.0f, w.rollingResistance) * normalImpulse;
        c.braking = c.brake > 0;
        c.gravityF = g.dot(f) * dt;
        c.gravityS = g.dot(s) * dt;
        contacts.push_back(c);
    }

    // Tyre forces: friction constraints solved together, pass after pass, each impulse applied
    // at once. A braked tyre (and every tyre sideways) also cancels what gravity is about to
    // add, which is what holds a parked car still on a slope.
    for (int it = 0; it < kIterations && push; ++it) {
        for (Contact& c : contacts) {
            btVector3 v = PointVelocity(&body, c.p) - PointVelocity(c.ground, c.p);
            btVector3 vl = PointVelocity(&body, c.lateralAt) - PointVelocity(c.ground, c.lateralAt);
            float vs = vl.dot(c.s) + c.gravityS;
            float vf = v.dot(c.f) + (c.braking ? c.gravityF : 0);
            float cap = c.braking ? c.brake : c.roll;
            float b = std::clamp(c.B - vf * c.massF, -cap, cap);
            float wantL = c.drive + b;
            float wantS = c.S - vs * c.massS;
            float ef = c.limitF > 0 ? wantL / c.limitF : (wantL != 0 ? 1e9f : 0);
            float es = c.limitS > 0 ? wantS / c.limitS : (wantS != 0 ? 1e9f : 0);
            float e = std::sqrt(ef * ef + es * es);
            c.demand = e;
            if (e > 1) {
                wantL /= e;
                wantS /= e;
            }
            float dL = wantL - c.L, dS = wantS - c.S;
            if (dL != 0) Push(body, c.ground, c.f * dL, c.p);
            if (dS != 0) Push(body, c.ground, c.s * dS, c.lateralAt);
            c.L = wantL;
            c.S = wantS;
            c.B = b;
        }
    }

    // Sliding state for the next step, and the wheels' spin.
    for (Contact& c : contacts) {
        Wheel& w = *c.w;
        float staticF = std::max(w.gripForward, 1e-3f), staticS = std::max(w.gripSide, 1e-3f);
        // A sliding tyre grips again once the demand falls under its sliding grip.
        float backF = w.slideForward / staticF, backS = w.slideSide / staticS;
        bool slide = w.slidingForward || w.slidingSide;
        bool over = slide ? c.demand > std::min(backF, backS) : c.demand > 1;
        float share = std::fabs(c.limitF > 0 ? (c.drive + c.B) / c.limitF : 0);
        float shareS = std::fabs(c.limitS > 0 ? c.S / c.limitS : 0);
        w.slidingForward = over && share >= shareS * 0.5f;
        w.slidingSide = over && shareS >= share * 0.5f;
    }
    for (Wheel& w : wheels) {
        float r = std::max(w.radius, 0.05f);
        float inertia = std::max(0.5f * w.mass * r * r, 0.05f);
        if (w.grounded) {
            btVector3 v = PointVelocity(&body, w.point) - PointVelocity(Movable(w.ground), w.point);
            float rolling = v.dot(w.forward) / r;
            if (w.slidingForward && w.brakeTorque > 0 && std::fabs(w.motorTorque) == 0) {
                w.omega = 0;  // locked
                w.forwardSlip = -v.dot(w.forward);
            } else if (w.slidingForward && w.motorTorque != 0) {
                // Spinning: the drive the ground would not take goes into the wheel.
                float spare = std::fabs(w.motorTorque) - w.load * w.slideForward * r;
                float extra = std::copysign(std::max(0.0f, spare) * dt / inertia, w.motorTorque);
                w.omega = rolling + extra;
                w.forwardSlip = extra * r;
            } else {
                w.omega = rolling;
            }
        } else {
            w.omega += w.motorTorque / inertia * dt;
            float stop = std::max(0.0f, w.brakeTorque) / inertia * dt;
            w.omega = std::fabs(w.omega) <= stop ? 0 : w.omega - std::copysign(stop, w.omega);
            w.omega *= 0.99f;
        }
        w.spin = std::fmod(w.spin + w.omega * dt, 2 * SIMD_PI);
    }
}

}  // namespace th
