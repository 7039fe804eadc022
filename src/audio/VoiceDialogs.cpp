#include "audio/VoiceDialogs.h"

#include <algorithm>

#include "audio/PlayContSound.h"
#include "audio/SoundControl.h"
#include "audio/_audioClips.h"
#include "keys/SavedKeys.h"
#include "platform/engine/Trace.h"
#include "platform/store/Prefs.h"

namespace th {

Handle<VoiceDialogs> VoiceDialogs::Instance;

void VoiceDialogs::Awake() {
    Instance = Handle<VoiceDialogs>(this);
    // The background loop follows the menu's sound slider, stored as value x 100: 0..100 scales
    // the loop's authored volume by 0..1. Until the slider has been moved the loop keeps its
    // authored volume.
    if (_BGSound && Prefs::Get().HasKey(key::Sound_Intensity))
        _BGSound->volume =
            BackgroundVolume(_BGSound->volume, Prefs::Get().GetFloat(key::Sound_Intensity));
}

void VoiceDialogs::PlayVoiceDialog(int clip_Number) {
    Trace::Emit("audio", "voice " + std::to_string(clip_Number));
    if (clip_Number < 0 || clip_Number >= static_cast<int>(_Clips.size())) return;
    if (_Source) _Source->PlayOneShot(_Clips[static_cast<size_t>(clip_Number)]);
}

void VoiceDialogs::PlayMusic() {
    if (_MusicSource) _MusicSource->Play();
}

void VoiceDialogs::StopMusic() {
    if (_MusicSource) _MusicSource->Stop();
}

void VoiceDialogs::Play(int clip_Number) {
    if (VoiceDialogs* v = Instance.get())
        v->PlayVoiceDialog(clip_Number);
    else
        Trace::Emit("audio", "voice " + std::to_string(clip_Number));
}

float VoiceDialogs::BackgroundVolume(float authored, float storedIntensity) {
    if (!(storedIntensity > 0)) return 0;  // NaN too
    return authored * std::min(1.0f, storedIntensity / 100.0f);
}

void RegisterAudioTypes() {
    Registry::Get().Add<VoiceDialogs>("VoiceDialogs");
    Registry::Get().Add<_audioClips>("_audioClips");
    Registry::Get().Add<SoundControl>("SoundControl");
    Registry::Get().Add<PlayContSound>("PlayContSound");
}

}  // namespace th
