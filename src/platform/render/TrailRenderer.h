#pragma once
// A ribbon left behind a moving object (skid marks): while `emitting`, the object's position is
// recorded every LateUpdate, a new point whenever it has moved `minVertexDistance` from the last
// fixed one (the newest point follows the object until then); each point fades out over `time`
// seconds of game time and is then dropped. Stopping and starting again begins a new ribbon, so
// a wheel that leaves the ground leaves a gap. At most `maxPoints` are kept (the oldest go
// first), so a trail's memory is bounded whatever it does.
//
// The ribbon lies flat, `width` across, `lift` above the recorded points. `strength` (0..1, set
// by scripts every frame) is stored with each point and scales its colour's alpha: a mark that
// is only as dark as the tyre slips. Parts of the ribbon at strength 0 are not drawn at all, and
// neither is a trail out of view.
//
//   {"type": "TrailRenderer", "time": 20, "width": 0.28, "color": [0.05, 0.05, 0.05, 0.7]}
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

struct TrailPoint {
    Vec3 position;
    float time = 0;       // game time it was recorded (or last moved, for the newest)
    float strength = 1;   // 0..1
    bool starts = false;  // the first point of a ribbon
};

// The recorded points of one trail, oldest first: a plain class, so its rules are tested
// without an engine.
class TrailPoints {
public:
    explicit TrailPoints(int capacity = 256) { SetCapacity(capacity); }

    // Records the emitter at `p`: moves the newest point there while it is within `minDistance`
    // of the point before it, else adds a point.
    void Emit(Vec3 p, float now, float strength, float minDistance);
    // The next Emit starts a new ribbon.
    void Break() { broken_ = true; }
    // Drops the points older than `lifetime` seconds at `now`.
    void Expire(float now, float lifetime);
    void Clear();
    // Keeps at most `capacity` points (at least 2), dropping the oldest.
    void SetCapacity(int capacity);

    int size() const { return count_; }
    int capacity() const { return static_cast<int>(ring_.size()); }
    // The i-th point, 0 the oldest.
    const TrailPoint& at(int i) const {
        return ring_[static_cast<size_t>((first_ + i) % static_cast<int>(ring_.size()))];
    }

private:
    TrailPoint& Mut(int i) {
        return ring_[static_cast<size_t>((first_ + i) % static_cast<int>(ring_.size()))];
    }
    void Push(const TrailPoint& p);
    void PopFront();

    std::vector<TrailPoint> ring_;
    int first_ = 0;
    int count_ = 0;
    bool broken_ = true;
};

class TrailRenderer : public Component {
public:
    bool emitting = true;
    float time = 5;                  // seconds a point lasts
    float width = 0.3f;              // metres across
    float minVertexDistance = 0.2f;  // metres between fixed points
    int maxPoints = 256;
    float lift = 0.02f;  // metres above the recorded points
    Color color{0.05f, 0.05f, 0.05f, 0.7f};
    float strength = 1;  // this frame's strength, stored with the points recorded now

    const TrailPoints& points() const { return points_; }
    // Forgets every point.
    void Clear() { points_.Clear(); }

    void OnEnable() override;
    void LateUpdate() override;

    static void Reflect(Fields<TrailRenderer>& f) {
        f.field("emitting", &TrailRenderer::emitting)
            .field("time", &TrailRenderer::time)
            .range(0, 1e4f)
            .field("width", &TrailRenderer::width)
            .range(0, 1e3f)
            .field("minVertexDistance", &TrailRenderer::minVertexDistance)
            .range(0, 1e3f)
            .field("maxPoints", &TrailRenderer::maxPoints)
            .range(2, 100000)
            .field("lift", &TrailRenderer::lift)
            .field("color", &TrailRenderer::color)
            .field("strength", &TrailRenderer::strength)
            .range(0, 1);
    }

private:
    TrailPoints points_;
};

}  // namespace th
