#pragma once
// The first parking level's hints about the mirror views and the control switch. Every hint
// operation does nothing once the key "Tutorial1" exists.
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

class Tutorial : public Component {
public:
    std::vector<Handle<GameObject>> tutorials;
    Handle<GameObject> tutorialTrigger;
    std::vector<Handle<GameObject>> tutorials1;  // hint objects; entries 1 to 7 are used
    Handle<GameObject> cameraChange;
    Handle<GameObject> mirrorBtn;
    Handle<GameObject> mirror;
    Handle<GameObject> control;
    Handle<GameObject> rightMirrorBtn;
    Handle<GameObject> leftMirrorBtn;
    Handle<GameObject> topMirrorBtn;
    Handle<GameObject> rightMirror;
    Handle<GameObject> leftMirror;
    Handle<GameObject> topMirror;
    int CurrentLevel = 0;

    void Start() override;
    void RightMirrorSetActive(bool active);
    void LeftMirrorSetActive(bool active);
    void TopMirrorSetActive(bool active);
    void R_MirrorSetActive(bool active);
    void L_MirrorSetActive(bool active);
    void T_MirrorSetActive(bool active);
    void ChangeControlSetActive(bool active);
    void CameraReset();

    static void Reflect(Fields<Tutorial>& f);

private:
    // Shows or hides hint `index`, then brings `first` and `second` to the front of their parents.
    void Hint(int index, bool active, GameObject* first, GameObject* second);
};

}  // namespace th
