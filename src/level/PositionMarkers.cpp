// UpPosition and DownPosition share their one rule: show one marker of the pair, hide the other.
#include "level/DownPosition.h"
#include "level/UpPosition.h"
#include "platform/physics/Collider.h"

namespace th {

namespace {
void ShowMarker(const std::vector<Handle<GameObject>>& markers, size_t show) {
    if (markers.size() < 2) return;
    if (GameObject* a = markers[show].get()) a->SetActive(true);
    if (GameObject* b = markers[1 - show].get()) b->SetActive(false);
}
}  // namespace

void UpPosition::OnTriggerExit(Collider& other) {
    if (other.gameObject()->CompareTag("Player")) ShowMarker(PosShow, 0);
}

void DownPosition::OnTriggerExit(Collider& other) {
    if (other.gameObject()->CompareTag("Player")) ShowMarker(PosShow, 1);
}

}  // namespace th
