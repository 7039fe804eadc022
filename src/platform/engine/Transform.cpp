/*
 * Works out world placements from local ones, converts points between the two spaces, and edits
 * the object hierarchy. Reads go through world(), which calls itself on the parent first and
 * caches the result. Because it compares the inputs themselves, direct writes to the local fields
 * show up even before Touch(). The world setters go the other way, turning a world value into a
 * local one against the current parent. Sibling order and parenting edit the child lists of the
 * parent object, or the scene's roots when there is no parent.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace th {

namespace {
const Transform* ParentOf(const Transform& t) {
    GameObject* p = t.gameObject()->parent();
    return p ? &p->transform() : nullptr;
}

// Compares bytes, so 0.0 and -0.0 differ, which costs just one extra calculation, while an
// unchanged NaN still matches itself and does not defeat the cache.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

const Transform::World& Transform::world() const {
    const Transform* p = ParentOf(*this);
    World& w = world_;
    // The parent is brought up to date first; its generation moves if anything above changed, so
    // comparing that one number covers the whole chain.
    const World* pw = p ? &p->world() : nullptr;
    if (w.generation != 0 && w.fromParent == p &&
        w.fromParentGeneration == (pw ? pw->generation : 0) &&
        SameBits(w.fromPosition, localPosition) && SameBits(w.fromRotation, localRotation) &&
        SameBits(w.fromScale, localScale))
        return w;
    if (pw) {
        // Scale, then rotate, then offset: with an unrotated parent at x = 10 and scale 2, local x
        // = 1 lands at 10 + 2 * 1 = 12.
        w.position = pw->position + pw->rotation * Vec3::Scale(pw->scale, localPosition);
        w.rotation = (pw->rotation * localRotation).Normalized();
        w.scale = Vec3::Scale(pw->scale, localScale);
    } else {
        w.position = localPosition;
        w.rotation = localRotation;
        w.scale = localScale;
    }
    w.fromPosition = localPosition;
    w.fromRotation = localRotation;
    w.fromScale = localScale;
    w.fromParent = p;
    w.fromParentGeneration = pw ? pw->generation : 0;
    // Incremented before use, so the first value is 1 and 0 keeps meaning "not worked out yet".
    w.generation = ++generations_;
    return w;
}

Vec3 Transform::position() const {
    return world().position;
}

Quat Transform::rotation() const {
    return world().rotation;
}

Vec3 Transform::lossyScale() const {
    return world().scale;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = ParentOf(*this);
    localPosition = p ? p->InverseTransformPoint(world) : world;
    Touch();
}

void Transform::SetRotation(Quat world) {
    const Transform* p = ParentOf(*this);
    localRotation = p ? (p->rotation().Inverse() * world).Normalized() : world.Normalized();
    Touch();
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const World& w = world();
    return w.position + w.rotation * Vec3::Scale(w.scale, local);
}

// Undoes TransformPoint in reverse order: offset, rotation, scale. An axis scaled to nearly zero
// has no inverse and gives 0 instead of infinity.
Vec3 Transform::InverseTransformPoint(Vec3 point) const {
    const World& w = world();
    Vec3 s = w.scale;
    Vec3 d = w.rotation.Inverse() * (point - w.position);
    auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
    return {d.x * inv(s.x), d.y * inv(s.y), d.z * inv(s.z)};
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 f = target - position();
    // A target this close gives no usable direction, so the rotation stays as it is.
    if (f.Length() < 1e-6f) return;
    SetRotation(Quat::LookRotation(f, up));
}

Transform* Transform::parent() const {
    GameObject* p = go_->parent();
    return p ? &p->transform() : nullptr;
}

int Transform::childCount() const {
    return static_cast<int>(go_->children().size());
}

Transform* Transform::GetChild(int index) const {
    auto& kids = go_->children();
    if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
    return &kids[static_cast<size_t>(index)]->transform();
}

std::vector<std::shared_ptr<GameObject>>* Transform::siblings() const {
    if (go_->parent_) return &go_->parent_->children_;
    if (go_->scene_) return &go_->scene_->roots_;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    auto* list = siblings();
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == go_) return static_cast<int>(i);
    return 0;
}

void Transform::SetAsLastSibling() {
    auto* list = siblings();
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == go_; });
    if (it == list->end()) return;
    // This copy keeps a reference while the list entry is erased; without it the object could be
    // destroyed here.
    auto keep = *it;
    list->erase(it);
    list->push_back(keep);
}

void Transform::SetAsFirstSibling() {
    auto* list = siblings();
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == go_; });
    if (it == list->end()) return;
    auto keep = *it;
    list->erase(it);
    list->insert(list->begin(), keep);
}

// Takes the first live child with a matching name at each level and does not go back to try a
// namesake. Empty parts are skipped, so "/A//B" equals "A/B" and an empty path returns this
// transform.
Transform* Transform::Find(const std::string& path) const {
    const GameObject* cur = go_;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& c : cur->children())
            if (c->name == part && !c->destroyPending()) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(&cur->transform());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* np = newParent ? newParent->gameObject() : nullptr;
    if (np == go_->parent()) return;
    // Refuse cycles: a parent may not become its own descendant.
    for (GameObject* g = np; g; g = g->parent())
        if (g == go_) return;

    // World values and active state must be read before the relinking below, since both depend on
    // the old ancestors.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = go_->activeInHierarchy();

    std::shared_ptr<GameObject> self;
    auto take = [&](std::vector<std::shared_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == go_; });
        if (it != list.end()) {
            self = *it;
            list.erase(it);
        }
    };
    if (go_->parent_)
        take(go_->parent_->children_);
    else if (go_->scene_)
        take(go_->scene_->roots_);
    // An object that was in neither list still needs an owning pointer to be added to the new one.
    if (!self) self = std::static_pointer_cast<GameObject>(go_->shared_from_this());

    go_->parent_ = np;
    if (np) {
        np->children_.push_back(self);
        if (np->scene_ != go_->scene_) {
            // Moving between scenes: the whole subtree follows its new parent's scene.
            Scene* s = np->scene_;
            go_->ForEachInHierarchy([s](GameObject& g) { g.scene_ = s; });
        }
    } else if (go_->scene_) {
        go_->scene_->roots_.push_back(self);
    }

    if (worldPositionStays) {
        // parent_ already points to the new parent, so these setters convert against it.
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = np ? np->transform().lossyScale() : Vec3::One();
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        // Per axis: world scale 6 under a parent scale of 2 gives local 3. When the parent's axis
        // is nearly zero, the world value is kept undivided.
        localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    Touch();
    go_->RefreshActive();
    if (go_->scene_ && Engine::Exists()) Engine::Get().OnActiveChanged(*go_, wasActive);
}

}  // namespace th
