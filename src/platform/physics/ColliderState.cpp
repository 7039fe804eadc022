/*
 * The tag points back at this state, so its address must stay fixed.
 */
#include "platform/physics/ColliderState.h"

namespace th {

ColliderState::ColliderState(Collider* o) : owner(o) {
    tag.collider = this;
}

ColliderState::~ColliderState() = default;

}  // namespace th
