/*
 * Shows or hides numbered hints and brings the controls they concern to the front. The public hint
 * operations just choose an index and two objects; Hint holds the shared test of the saved key and
 * does the work. CameraReset stands apart and resets the mirror buttons and views whatever the key
 * says.
 */
#include "level/Tutorial.h"

#include "core/PlayerData.h"
#include "platform/store/Prefs.h"

namespace th {

void Tutorial::Start() {
    // Read once, so a later change of the stored level does not reach CurrentLevel.
    CurrentLevel = PlayerData::Mode1Level();
}

void Tutorial::Hint(int index, bool active, GameObject* first, GameObject* second) {
    // The key's presence counts, not its value. The reordering below is skipped too.
    if (Prefs::Get().HasKey(key::Tutorial1)) return;
    // A list too short for the index loses the hint but still gets the reordering. Negative
    // indices are not tested; the callers pass 1 to 7.
    if (index < static_cast<int>(tutorials1.size()))
        if (GameObject* hint = tutorials1[static_cast<size_t>(index)].get())
            hint->SetActive(active);
    if (first) first->transform().SetAsLastSibling();
    // Moved last, so `second` ends up in front of `first` when they share a parent. This happens
    // when hiding as well as when showing.
    if (second) second->transform().SetAsLastSibling();
}

void Tutorial::RightMirrorSetActive(bool a) {
    Hint(1, a, rightMirrorBtn.get(), mirrorBtn.get());
}
void Tutorial::LeftMirrorSetActive(bool a) {
    Hint(2, a, leftMirrorBtn.get(), mirrorBtn.get());
}
void Tutorial::TopMirrorSetActive(bool a) {
    Hint(3, a, topMirrorBtn.get(), mirrorBtn.get());
}
// Hints 4 to 6 pair a mirror view with `mirror`, where 1 to 3 pair a button with `mirrorBtn`.
void Tutorial::R_MirrorSetActive(bool a) {
    Hint(4, a, rightMirror.get(), mirror.get());
}
void Tutorial::L_MirrorSetActive(bool a) {
    Hint(5, a, leftMirror.get(), mirror.get());
}
void Tutorial::T_MirrorSetActive(bool a) {
    Hint(6, a, topMirror.get(), mirror.get());
}
void Tutorial::ChangeControlSetActive(bool a) {
    // The hint is itself the object to raise, so the size is checked here before Hint does its own
    // check. As siblings, `control` ends up in front of the hint.
    GameObject* hint = tutorials1.size() > 7 ? tutorials1[7].get() : nullptr;
    Hint(7, a, hint, control.get());
}

// Returns to the state with all three buttons shown and all three views hidden; hints are left as
// they are.
void Tutorial::CameraReset() {
    for (GameObject* b : {rightMirrorBtn.get(), leftMirrorBtn.get(), topMirrorBtn.get()})
        if (b) b->SetActive(true);
    for (GameObject* m : {topMirror.get(), rightMirror.get(), leftMirror.get()})
        if (m) m->SetActive(false);
}

void Tutorial::Reflect(Fields<Tutorial>& f) {
    f.field("tutorials", &Tutorial::tutorials)
        .field("tutorialTrigger", &Tutorial::tutorialTrigger)
        .field("tutorials1", &Tutorial::tutorials1)
        .field("cameraChange", &Tutorial::cameraChange)
        .field("mirrorBtn", &Tutorial::mirrorBtn)
        .field("mirror", &Tutorial::mirror)
        .field("control", &Tutorial::control)
        .field("rightMirrorBtn", &Tutorial::rightMirrorBtn)
        .field("leftMirrorBtn", &Tutorial::leftMirrorBtn)
        .field("topMirrorBtn", &Tutorial::topMirrorBtn)
        .field("rightMirror", &Tutorial::rightMirror)
        .field("leftMirror", &Tutorial::leftMirror)
        .field("topMirror", &Tutorial::topMirror)
        .field("CurrentLevel", &Tutorial::CurrentLevel)
        .op("RightMirrorSetActive", &Tutorial::RightMirrorSetActive)
        .op("LeftMirrorSetActive", &Tutorial::LeftMirrorSetActive)
        .op("TopMirrorSetActive", &Tutorial::TopMirrorSetActive)
        .op("R_MirrorSetActive", &Tutorial::R_MirrorSetActive)
        .op("L_MirrorSetActive", &Tutorial::L_MirrorSetActive)
        .op("T_MirrorSetActive", &Tutorial::T_MirrorSetActive)
        .op("ChangeControlSetActive", &Tutorial::ChangeControlSetActive)
        .op("CameraReset", &Tutorial::CameraReset);
}

}  // namespace th
