/*
 * Keeps the drop-down, the listener's volume and the stored setting in step: Start applies the
 * stored setting, and ChangeSoundSetting applies and stores a new choice.
 */
#include "audio/SoundControl.h"

#include "keys/SavedKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/store/Prefs.h"

namespace th {

void SoundControl::Start() {
    // The handle makes the callback do nothing once this component is gone.
    if (soundDropdown)
        soundDropdown->onValueChanged.AddListener([self = Handle<SoundControl>(this)](int v) {
            if (self) self->ChangeSoundSetting(v);
        });
    bool on = Prefs::Get().GetInt(SoundPrefKey, SavedKey::IntDefault(SoundPrefKey)) == 1;
    if (soundDropdown) soundDropdown->SetValue(on ? 0 : 1);
    AudioListener::SetVolume(on ? 1.0f : 0.0f);
}

void SoundControl::ChangeSoundSetting(int value) {
    AudioListener::SetVolume(value != 0 ? 0.0f : 1.0f);
    Prefs::Get().SetInt(SoundPrefKey, value == 0 ? 1 : 0);
    Prefs::Get().Save();
}

// Changes the volume alone; the stored setting and the drop-down stay as they are.
void SoundControl::UpdateSound(bool soundOn) {
    AudioListener::SetVolume(soundOn ? 1.0f : 0.0f);
}

}  // namespace th
