/*
 * Cars here are points sliding along polylines: a lane index and a distance along it decide where
 * each one is, and its transform is rewritten from them after every physics step. Awake must run
 * first, since it builds the per-lane distance tables that measuring, spawning and driving all
 * index in step with `lanes`. Update works per frame, dropping far cars and making new ones on a
 * timer. FixedUpdate records where all the cars are, then lets each one choose a speed, advance
 * and be placed. A lane of -1 marks a finished trip, and the car is then retired.
 */
#include "platform/traffic/TrafficSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/anim/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/traffic/TrafficCrossing.h"
#include "platform/traffic/TrafficSignal.h"
#include "platform/vehicle/CarController.h"

namespace th {

Handle<TrafficSystem> TrafficSystem::instance;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kStopLine = 1.5f;     // metres before a lane's end where cars wait at a signal
constexpr float kCarFront = 3.0f;     // metres from a car's centre to where it stops short
constexpr float kSpawnClear = 14.0f;  // no car is made this close to another
constexpr float kSampleStep = 1.0f;
constexpr float kBumper = 5.0f;  // metres, centre to centre, where two cars in line touch

// Distance on the ground plane. Height is left out, so a car on a bridge counts as close to one
// directly beneath it.
float Flat(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

void TrafficSystem::Reflect(Fields<TrafficSystem>& f) {
    f.field("lanes", &TrafficSystem::lanes)
        .field("signals", &TrafficSystem::signals)
        .field("crossings", &TrafficSystem::crossings)
        .field("carTemplates", &TrafficSystem::carTemplates)
        .field("focus", &TrafficSystem::focus)
        .field("maxCars", &TrafficSystem::maxCars)
        .field("spawnRadius", &TrafficSystem::spawnRadius)
        .field("despawnRadius", &TrafficSystem::despawnRadius)
        .field("minSpawnDistance", &TrafficSystem::minSpawnDistance)
        .field("spawnInterval", &TrafficSystem::spawnInterval)
        .field("gap", &TrafficSystem::gap)
        .field("acceleration", &TrafficSystem::acceleration)
        .field("braking", &TrafficSystem::braking)
        .field("lookahead", &TrafficSystem::lookahead)
        .field("pathWidth", &TrafficSystem::pathWidth)
        .field("carCount", &TrafficSystem::carCount)
        .field("spawnedTotal", &TrafficSystem::spawnedTotal)
        .field("retiredTotal", &TrafficSystem::retiredTotal);
}

void TrafficSystem::Awake() {
    instance = Handle<TrafficSystem>(this);
    // Its own generator, seeded from the game's: traffic never shifts the game's random draws
    // beyond this one.
    rng_.seed(static_cast<unsigned>(Random::Range(0, 1 << 30)));
    Prepare();
}

void TrafficSystem::OnDestroy() {
    // Clears the pointer only if it is still this system's, so destroying an older system does not
    // unhook one that woke later.
    if (instance.get() == this) instance = nullptr;
}

// Drops bad links and signal indices, then measures the lanes. `cum` gets one entry per point,
// starting at 0 and ending at the lane's length: points 3 m and then 4 m apart give 0, 3, 7. If
// `lanes` changes after this, the tables no longer match it.
void TrafficSystem::Prepare() {
    cache_.assign(lanes.size(), {});
    int n = static_cast<int>(lanes.size());
    for (size_t i = 0; i < lanes.size(); ++i) {
        TrafficLane& l = lanes[i];
        // A bad link is dropped with a message rather than followed.
        std::erase_if(l.next, [&](int k) {
            bool bad = k < 0 || k >= n;
            if (bad)
                Log::Warning("TrafficSystem: lane " + std::to_string(i) + " links to lane " +
                             std::to_string(k) + ", which does not exist");
            return bad;
        });
        if (l.signal >= static_cast<int>(signals.size())) {
            Log::Warning("TrafficSystem: lane " + std::to_string(i) + " names signal " +
                         std::to_string(l.signal) + ", which does not exist");
            l.signal = -1;
        }
        LaneCache& c = cache_[i];
        float acc = 0;
        // The box starts at the first point, not at zero, so it does not stretch to the world
        // origin.
        c.lo = c.hi = l.points.empty() ? Vec3{} : l.points[0];
        for (size_t k = 0; k < l.points.size(); ++k) {
            if (k) acc += Vec3::Distance(l.points[k - 1], l.points[k]);
            c.cum.push_back(acc);
            const Vec3& p = l.points[k];
            c.lo = {std::min(c.lo.x, p.x), std::min(c.lo.y, p.y), std::min(c.lo.z, p.z)};
            c.hi = {std::max(c.hi.x, p.x), std::max(c.hi.y, p.y), std::max(c.hi.z, p.z)};
        }
    }
}

// Gives 0 for an unknown lane and for one with fewer than two points. Drive takes a length of 0 as
// the end of the trip.
float TrafficSystem::LaneLength(int lane) const {
    if (lane < 0 || lane >= static_cast<int>(cache_.size()) || cache_[lane].cum.empty()) return 0;
    return cache_[lane].cum.back();
}

Vec3 TrafficSystem::PointOnLane(int lane, float along, Vec3* tangent) const {
    const auto& pts = lanes[static_cast<size_t>(lane)].points;
    const auto& cum = cache_[static_cast<size_t>(lane)].cum;
    if (pts.empty()) return {};
    if (pts.size() == 1) {
        if (tangent) *tangent = Vec3::Forward();
        return pts[0];
    }
    // Finds the first point beyond `along`, which ends the segment to use. With distances 0, 3, 7
    // and `along` 5, k is 2 and t is (5 - 3) / 4 = 0.5. The clamp keeps k on a real segment:
    // `along` 7 would give 3, and becomes 2 with t at 1.
    size_t k = static_cast<size_t>(std::upper_bound(cum.begin(), cum.end(), along) - cum.begin());
    k = std::clamp<size_t>(k, 1, pts.size() - 1);
    float seg = cum[k] - cum[k - 1];
    // Two points at the same place make a segment of zero length, so t stays 0 instead of dividing
    // by it.
    float t = seg > 0 ? Clamp01((along - cum[k - 1]) / seg) : 0;
    if (tangent) *tangent = (pts[k] - pts[k - 1]).Normalized();
    return Vec3::Lerp(pts[k - 1], pts[k], t);
}

Vec3 TrafficSystem::FocusPosition() const {
    if (GameObject* f = focus.get(); f && f->activeInHierarchy()) return f->transform().position();
    if (CarController* p = CarController::FindPlayer()) return p->transform().position();
    if (Camera* cam = Camera::main()) return cam->transform().position();
    return transform().position();
}

// Returns -1 when there is nowhere to go, which ends the trip. Prepare has already removed links
// outside `lanes`, so any other result can be used as an index.
int TrafficSystem::PickNext(int lane) {
    if (lane < 0) return -1;
    const auto& next = lanes[static_cast<size_t>(lane)].next;
    if (next.empty()) return -1;
    std::uniform_int_distribution<size_t> pick(0, next.size() - 1);
    return next[pick(rng_)];
}

// Returns null for an unknown lane, an empty template list or a failed instantiation. The template
// index is clamped, so 9 with three templates gives the last one. The next lane is picked now
// because Drive looks past the end of the current lane before the car gets there.
TrafficCar* TrafficSystem::SpawnAt(int lane, float along, int templateIndex) {
    if (lane < 0 || lane >= static_cast<int>(lanes.size()) || carTemplates.empty()) return nullptr;
    int t = std::clamp(templateIndex, 0, static_cast<int>(carTemplates.size()) - 1);
    GameObject* go = Engine::Get().Instantiate(carTemplates[static_cast<size_t>(t)], &transform());
    if (!go) return nullptr;
    TrafficCar* car = go->GetComponent<TrafficCar>();
    if (!car) car = go->AddComponent<TrafficCar>();
    car->lane = lane;
    car->along = std::clamp(along, 0.0f, LaneLength(lane));
    car->nextLane = PickNext(lane);
    car->speed = 0;
    Place(*car);
    cars_.push_back(Handle<TrafficCar>(car));
    carCount = static_cast<int>(cars_.size());
    ++spawnedTotal;
    return car;
}

// Later entries move down one place, so a loop that calls this must run backwards or stay on the
// same index. A handle whose car is already gone just loses its entry, and still adds to
// `retiredTotal`.
void TrafficSystem::Retire(size_t index) {
    if (TrafficCar* c = cars_[index].get()) Engine::Get().Destroy(c->gameObject());
    cars_.erase(cars_.begin() + static_cast<long>(index));
    carCount = static_cast<int>(cars_.size());
    ++retiredTotal;
}

void TrafficSystem::RemoveCloseAICars(Vec3 position, float radius) {
    for (size_t i = cars_.size(); i-- > 0;) {
        TrafficCar* c = cars_[i].get();
        if (!c || Vec3::Distance(c->transform().position(), position) <= radius) Retire(i);
    }
}

void TrafficSystem::TrySpawn() {
    if (static_cast<int>(cars_.size()) >= maxCars || carTemplates.empty() || lanes.empty()) return;
    Vec3 centre = FocusPosition();
    // Lanes that come within the spawn ring of the focus.
    std::vector<int> near;
    for (size_t i = 0; i < lanes.size(); ++i) {
        if (!lanes[i].spawn || cache_[i].cum.size() < 2) continue;
        const LaneCache& c = cache_[i];
        // Gap between the focus and the lane's box on each axis, zero when the focus is within its
        // span. For a box from 10 to 50, a focus at 4 gives 6, at 60 gives 10 and at 30 gives 0.
        // The box may be nearer than the lane itself, so the chosen point is measured again below.
        float dx = std::max({c.lo.x - centre.x, 0.0f, centre.x - c.hi.x});
        float dz = std::max({c.lo.z - centre.z, 0.0f, centre.z - c.hi.z});
        if (dx * dx + dz * dz <= spawnRadius * spawnRadius) near.push_back(static_cast<int>(i));
    }
    if (near.empty()) return;
    std::uniform_int_distribution<size_t> pickLane(0, near.size() - 1);
    // Six random places are tried. If all are rejected, nothing is made until the next interval.
    for (int attempt = 0; attempt < 6; ++attempt) {
        int lane = near[pickLane(rng_)];
        std::uniform_real_distribution<float> pickAlong(0, LaneLength(lane));
        float along = pickAlong(rng_);
        Vec3 p = PointOnLane(lane, along);
        float d = Flat(p, centre);
        if (d < minSpawnDistance || d > spawnRadius) continue;
        bool clear = true;
        for (auto& h : cars_)
            if (TrafficCar* c = h.get();
                c && Vec3::Distance(c->transform().position(), p) < kSpawnClear)
                clear = false;
        for (CarController* cc : Engine::Get().FindObjectsOfType<CarController>())
            if (Vec3::Distance(cc->transform().position(), p) < kSpawnClear) clear = false;
        if (!clear) continue;
        // Templates take turns, and the turn advances only once a clear place is found, so
        // rejected attempts do not skip any.
        int t = nextTemplate_++ % static_cast<int>(carTemplates.size());
        if (TrafficCar* car = SpawnAt(lane, along, t))
            car->speed = lanes[static_cast<size_t>(lane)].speed / 3.6f * 0.5f;
        return;
    }
}

// Far cars go before the spawn attempt, so the places they free already count against `maxCars`.
void TrafficSystem::Update() {
    Vec3 centre = FocusPosition();
    for (size_t i = cars_.size(); i-- > 0;) {
        TrafficCar* c = cars_[i].get();
        if (!c || Flat(c->transform().position(), centre) > despawnRadius) Retire(i);
    }
    spawnClock_ += Time::deltaTime();
    if (spawnClock_ >= spawnInterval) {
        // Set to zero rather than reduced by the interval, so a long frame makes one car at most
        // and not a burst.
        spawnClock_ = 0;
        TrySpawn();
    }
}

void TrafficSystem::FixedUpdate() {
    // A snapshot taken before anything moves, so each car judges the others by where they stood at
    // the start of the step, whatever the order of the loop. Drive only compares the car pointer
    // and never reads through it.
    std::vector<Blocker> blockers;
    blockers.reserve(cars_.size() + 4);
    for (auto& h : cars_)
        if (TrafficCar* c = h.get())
            blockers.push_back({c->transform().position(), c->transform().forward(), false, c});
    for (CarController* cc : Engine::Get().FindObjectsOfType<CarController>())
        blockers.push_back({cc->transform().position(), cc->transform().forward(), true, nullptr});
    float dt = Time::fixedDeltaTime();
    for (size_t i = 0; i < cars_.size();) {
        TrafficCar* c = cars_[i].get();
        if (!c) {
            Retire(i);
            continue;
        }
        Drive(*c, dt, blockers);
        // Must come before Place, which would use the -1 as a lane index.
        if (c->lane < 0) {
            Retire(i);
            continue;
        }
        Place(*c);
        ++i;
    }
}

// Height follows the lane but the car stays level, since the direction is flattened before it
// becomes a rotation. A vertical stretch leaves no direction on the ground, so the car keeps its
// present heading.
void TrafficSystem::Place(TrafficCar& car) {
    Vec3 tangent;
    Vec3 p = PointOnLane(car.lane, car.along, &tangent);
    Vec3 flat{tangent.x, 0, tangent.z};
    if (flat.Length() < 1e-4f) flat = car.transform().forward();
    car.transform().SetPositionAndRotation(p, Quat::LookRotation(flat.Normalized()));
}

// Gathers the shortest distance to anything the car must stop for, turns it into a speed, then
// moves the car along its lanes. It changes only the car's own fields; the caller updates the
// transform.
void TrafficSystem::Drive(TrafficCar& car, float dt, const std::vector<Blocker>& blockers) {
    const TrafficLane& lane = lanes[static_cast<size_t>(car.lane)];
    float len = LaneLength(car.lane);
    float remaining = len - car.along;
    float v = car.speed;
    // At 10 m/s with `braking` 5 this is 100 / 20 = 5 m.
    float hardStop = v * v / (2 * 2 * braking);  // distance needed braking as hard as it may

    // Points of the path ahead, one metre apart, over this lane and the next: worked out only
    // once a crossing or another car near enough asks for them (most cars have neither).
    float nextLen = car.nextLane >= 0 ? LaneLength(car.nextLane) : 0;
    // `samples_` is one buffer shared by all cars, so this flag starts false on each call and the
    // previous car's points are never read.
    bool sampled = false;
    auto path = [&]() -> const std::vector<Vec3>& {
        if (sampled) return samples_;
        sampled = true;
        samples_.clear();
        // Entry k lies k + 1 metres ahead, and the code below turns indices back into distances
        // that way. Sampling ends with the next lane, even if `lookahead` reaches further.
        for (float d = kSampleStep; d <= lookahead; d += kSampleStep) {
            float s = car.along + d;
            if (s <= len)
                samples_.push_back(PointOnLane(car.lane, s));
            else if (car.nextLane >= 0 && s - len <= nextLen)
                samples_.push_back(PointOnLane(car.nextLane, s - len));
            else
                break;
        }
        return samples_;
    };

    float limit = kInf;
    float contact = kInf;  // how far it may move before it touches a car in its path
    int reason = 0;
    // Keeps the smallest distance and its reason. On a tie the earlier one stays, in the order
    // signals, crossings, cars.
    auto bind = [&](float d, int why) {
        if (d < limit) limit = d, reason = why;
    };
    auto signalStop = [&](int signal, float stopDist) {
        if (signal < 0) return;
        TrafficSignal* s = signals[static_cast<size_t>(signal)].get();
        if (!s || s->isGreen() || !s->isActiveAndEnabled()) return;
        // Over the line, or too close to stop even braking hard: go on. A car waiting at the
        // line (a few centimetres short of it) stays.
        if (stopDist < -0.5f || stopDist + 0.5f < hardStop) return;
        bind(std::max(stopDist, 0.0f), 1);
    };
    signalStop(lane.signal, remaining - kStopLine);
    // Watching the next lane's signal too lets a car start braking before it enters a lane too
    // short to stop in.
    if (car.nextLane >= 0 && remaining + nextLen - kStopLine <= lookahead)
        signalStop(lanes[static_cast<size_t>(car.nextLane)].signal,
                   remaining + nextLen - kStopLine);

    Vec3 here = car.transform().position();
    Vec3 fwd = car.transform().forward();
    for (auto& h : crossings) {
        TrafficCrossing* x = h.get();
        if (!x || !x->isActiveAndEnabled()) continue;
        // The distance is measured to the crossing's centre, so the larger side is added to avoid
        // skipping one whose near edge is already in view.
        float reach = lookahead + std::max(x->size.x, x->size.z);
        if (Flat(x->transform().position(), here) > reach) continue;
        if (x->Contains(here, 0.5f) || !x->Occupied()) continue;  // already on it: clear it
        const std::vector<Vec3>& ahead = path();
        for (size_t k = 0; k < ahead.size(); ++k)
            if (x->Contains(ahead[k], 1.0f)) {
                // The first sample on the crossing is the nearest, so the search ends there. Index
                // 9 is 10 m ahead, which leaves 7 m for the car's centre to travel.
                bind((static_cast<float>(k) + 1) * kSampleStep - kCarFront, 2);
                break;
            }
    }

    for (auto& b : blockers) {
        if (b.car == &car) continue;
        if (Flat(b.pos, here) > lookahead + gap) continue;
        // Traffic cars only queue behind cars going their way; crossing traffic is the
        // signals' business.
        if (!b.driven && Vec3::Dot(b.fwd, fwd) < 0.5f) continue;
        float width = b.driven ? pathWidth + 0.6f : pathWidth;
        // The sample nearest the other car's centre, among the first run of samples that pass
        // within `width` of it, tells how far along the path it is.
        int best = -1;
        float bestDist = width;
        const std::vector<Vec3>& ahead = path();
        for (size_t k = 0; k < ahead.size(); ++k) {
            float d = Flat(ahead[k], b.pos);
            if (d < bestDist) {
                bestDist = d;
                best = static_cast<int>(k);
            } else if (best >= 0) {
                // Once the samples stop getting closer the search ends, so a path that later bends
                // back past the same car does not report it further away than it is.
                break;
            }
        }
        if (best >= 0) {
            float along = (static_cast<float>(best) + 1) * kSampleStep;
            // For a car 12 m along the path and a `gap` of 8, the comfortable limit is 4 m, while
            // contact is 7 m away.
            bind(along - gap, b.driven ? 4 : 3);
            contact = std::min(contact, along - kBumper);
        }
    }

    float vmax = lane.speed / 3.6f;
    // The speed from which comfortable braking stops within `limit`: with `braking` 5 and 10 m
    // left, the root of 100 is 10 m/s. It falls as the distance shrinks, which gives a smooth
    // stop.
    float target =
        limit == kInf ? vmax : std::min(vmax, std::sqrt(2 * braking * std::max(0.0f, limit)));
    if (limit <= 0) target = 0;
    // Speed climbs at `acceleration` but may drop at twice `braking`, so a car that is too fast
    // for the distance left can still get down to the target.
    if (v < target)
        v = std::min(target, v + acceleration * dt);
    else
        v = std::max(target, v - 2 * braking * dt);
    // A car that cannot brake in time (one cut in or stopped hard just ahead) stops at the
    // other car's bumper instead of driving into it.
    if (v * dt > contact) v = std::max(0.0f, contact) / dt;
    car.speed = v;
    // The reason is reported only below 0.5 m/s; a car that is merely slowing down shows 0.
    car.stopReason = v < 0.5f ? reason : 0;

    car.along += v * dt;
    // The overshoot carries into the next lane: 50.3 m along a 50 m lane becomes 0.3 m. The length
    // is subtracted before `lane` changes because it belongs to the lane being left. The loop
    // handles lanes shorter than one step.
    while (car.lane >= 0 && car.along >= LaneLength(car.lane)) {
        car.along -= LaneLength(car.lane);
        car.lane = car.nextLane;
        car.nextLane = PickNext(car.lane);
        // A lane without length would use up none of the distance, and a ring of them would keep
        // this loop running forever, so the trip ends instead.
        if (car.lane >= 0 && LaneLength(car.lane) <= 0) car.lane = -1;
    }
}

// These strings are the type names that authored data uses, as in the header's example, so they
// must stay the same if a class is renamed.
void RegisterTrafficTypes() {
    auto& r = Registry::Get();
    r.Add<TrafficSystem>("TrafficSystem");
    r.Add<TrafficCar>("TrafficCar");
    r.Add<TrafficSignal>("TrafficSignal");
    r.Add<TrafficCrossing>("TrafficCrossing");
    r.Add<TrafficWalker>("TrafficWalker");
}

}  // namespace th
