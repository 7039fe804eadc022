/*
 * Fills both handles from the object's own hierarchy; without children, adsText is built from a
 * null pointer.
 */
#include "services/AdsFrame.h"

#include "platform/engine/GameObject.h"

namespace th {

void AdsFrame::Reset() {
    adsImage = Handle<Image>(gameObject()->GetComponent<Image>());
    const auto& children = gameObject()->children();
    adsText = Handle<Text>(children.empty() ? nullptr : children.front()->GetComponent<Text>());
}

}  // namespace th
