#pragma once
// One mirror view of the player's car: a Camera on the same object (with a target texture)
// placed every LateUpdate where that mirror looks from - "right" and "left" from beside the
// doors back along the flank, "top" from high above, straight down. `Toggle` opens the view
// (the camera draws and `screen`, the interface picture that shows it, appears) and closes every
// other MirrorCamera; pressed again it closes. Without a `target` it watches the player's car.
#include <string>

#include "platform/engine/Registry.h"

namespace th {

class MirrorCamera : public Component {
public:
    std::string view = "right";
    Handle<GameObject> target;
    Handle<GameObject> screen;

    void Awake() override;
    void LateUpdate() override;
    void Toggle();
    void Close();
    bool isOpen() const;

    static void Reflect(Fields<MirrorCamera>& f) {
        f.field("view", &MirrorCamera::view)
            .field("target", &MirrorCamera::target)
            .field("screen", &MirrorCamera::screen)
            .op("Toggle", &MirrorCamera::Toggle)
            .op("Close", &MirrorCamera::Close);
    }

private:
    void SetOpen(bool open);
};

}  // namespace th
