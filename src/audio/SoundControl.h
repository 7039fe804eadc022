#pragma once
// The sound on/off drop-down: option 0 is on, option 1 off. It sets the listener's master volume
// and remembers the choice under "SoundOn" (1 on), written to disk at once.
#include "keys/SavedKeys.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Dropdown.h"

namespace th {

class SoundControl : public Component {
public:
    static constexpr const char* SoundPrefKey = key::SoundOn;

    Handle<Dropdown> soundDropdown;

    void Start() override;
    void ChangeSoundSetting(int value);
    void UpdateSound(bool soundOn);

    static void Reflect(Fields<SoundControl>& f) {
        f.field("soundDropdown", &SoundControl::soundDropdown)
            .op("ChangeSoundSetting", &SoundControl::ChangeSoundSetting)
            .op("UpdateSound", &SoundControl::UpdateSound);
    }
};

}  // namespace th
