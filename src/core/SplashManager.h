#pragma once
// The splash screen, the first scene of every launch: shows the version, counts the launch and
// opens the main menu after `loadingTime` seconds (game time). The launch is counted once even
// if `init` were scheduled twice.
//
// `Ins()` is the splash manager in use. Until a splash starts it is a placeholder that is not a
// live scene component (its count reads 0). The menu reads `Ins()->sessionCount` after the splash
// scene has gone: when the splash in use is destroyed its values pass to the placeholder.

#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"

namespace th {

class SplashManager : public Component {
public:
    Handle<Text> versioncode_text;
    float loadingTime = 3;
    int sessionCount = 0;  // launches, this one included once `init` ran
    bool loading = false;  // the menu load has begun

    // True from the class's first use until the menu's first banner check of the launch.
    static inline bool once = true;
    static SplashManager* Ins();

    void Awake() override { live_ = true; }
    void OnDestroy() override;
    void Start() override;

    void init();
    // Starts loading the main menu (build index 1) asynchronously.
    void ShowNextLevel();

    // A component of a scene, not the placeholder or a destroyed splash.
    bool live() const { return live_; }

    static void Reflect(Fields<SplashManager>& f);

private:
    static SplashManager*& Current();
    bool live_ = false;
};

}  // namespace th
