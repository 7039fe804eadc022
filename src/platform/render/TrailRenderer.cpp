/*
 * Keeps a trail in a ring: first_ is the slot of the oldest point and count_ the number in use, so
 * adding or dropping one moves no others. Each LateUpdate settles the capacity, drops expired
 * points, then either records the position or breaks the ribbon.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace th {

void TrailPoints::SetCapacity(int capacity) {
    capacity = std::max(2, capacity);
    if (capacity == static_cast<int>(ring_.size())) return;
    std::vector<TrailPoint> kept;
    // With 5 points and a new capacity of 3, the first 2 are skipped and the third becomes the
    // start of its ribbon.
    int skip = std::max(0, count_ - capacity);
    for (int i = skip; i < count_; ++i)
        kept.push_back(at(i));
    if (skip > 0 && !kept.empty()) kept.front().starts = true;
    ring_.assign(static_cast<size_t>(capacity), TrailPoint{});
    first_ = 0;
    count_ = static_cast<int>(kept.size());
    std::copy(kept.begin(), kept.end(), ring_.begin());
}

void TrailPoints::Clear() {
    first_ = 0;
    count_ = 0;
    broken_ = true;
}

void TrailPoints::PopFront() {
    first_ = (first_ + 1) % static_cast<int>(ring_.size());
    --count_;
    // What is left of a ribbon cut at its start still starts there.
    if (count_ > 0) Mut(0).starts = true;
}

void TrailPoints::Push(const TrailPoint& p) {
    if (count_ == static_cast<int>(ring_.size())) PopFront();
    Mut(count_) = p;
    ++count_;
}

void TrailPoints::Emit(Vec3 p, float now, float strength, float minDistance) {
    if (broken_ || count_ == 0) {
        broken_ = false;
        Push({p, now, strength, true});
        return;
    }
    // With minDistance 0.2 and a start at 0, emitting at 0.1 adds a point, 0.15 moves it there,
    // and 0.25 leaves it at 0.15 and adds another.
    TrailPoint& last = Mut(count_ - 1);
    // The newest point follows the emitter until it is far enough from the fixed one before it.
    if (!last.starts && count_ >= 2 && Vec3::Distance(at(count_ - 2).position, p) < minDistance) {
        last.position = p;
        last.time = now;
        last.strength = strength;
        return;
    }
    Push({p, now, strength, false});
}

void TrailPoints::Expire(float now, float lifetime) {
    // Points are stored in order of time, so the first one young enough ends the search.
    while (count_ > 0 && now - at(0).time > lifetime)
        PopFront();
}

void TrailRenderer::OnEnable() {
    points_.Break();
}

void TrailRenderer::LateUpdate() {
    points_.SetCapacity(maxPoints);
    float now = Time::time();
    points_.Expire(now, time);
    if (emitting)
        points_.Emit(transform().position(), now, Clamp01(strength), minVertexDistance);
    else
        points_.Break();
}

}  // namespace th
