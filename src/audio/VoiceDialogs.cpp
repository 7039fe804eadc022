/*
 * Plays a scene's numbered voice lines and its music. Awake publishes the component as Instance,
 * which the static Play uses to reach it, so a later Awake takes over from an earlier one.
 */
#include "audio/VoiceDialogs.h"

#include "keys/SavedKeys.h"
#include "platform/engine/Trace.h"
#include "platform/store/Prefs.h"

namespace th {

Handle<VoiceDialogs> VoiceDialogs::Instance;

void VoiceDialogs::Awake() {
    Instance = Handle<VoiceDialogs>(this);
    // The background loop follows the stored sound slider (stored as value x 100).
    if (_BGSound) _BGSound->volume = Prefs::Get().GetFloat(key::Sound_Intensity, 0.0f) / 100.0f;
}

void VoiceDialogs::PlayVoiceDialog(int clip_Number) {
    // Traced before the range check, so a number without a clip still shows up in the trace.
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

// Either branch emits the same trace text exactly once; keep the two in step.
void VoiceDialogs::Play(int clip_Number) {
    if (VoiceDialogs* v = Instance.get())
        v->PlayVoiceDialog(clip_Number);
    else
        Trace::Emit("audio", "voice " + std::to_string(clip_Number));
}

void RegisterAudioTypes() {
    Registry::Get().Add<VoiceDialogs>("VoiceDialogs");
}

}  // namespace th
