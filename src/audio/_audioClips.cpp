/*
 * Plays numbered sound effects, including a click for pressed buttons, and holds the sound and
 * music switches and volumes. Awake publishes the instance and applies the stored switches; while
 * enabled, the component listens to Button::anyClicked and lets ClipForButton choose the clip.
 * Toggles and sliders change their channel and the stored value together.
 */
#include "audio/_audioClips.h"

#include <algorithm>

#include "keys/SavedKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Trace.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace th {

Handle<_audioClips> _audioClips::Instance;

void _audioClips::Awake() {
    Instance = Handle<_audioClips>(this);
    // A source that is already set wins; otherwise one on the same object is used.
    if (!_Source) _Source = Handle<AudioSource>(gameObject()->GetComponent<AudioSource>());
    // The property defaults of "_sound" and "_music" are 0; the channels treat an absent key as on.
    _isOn = Prefs::Get().GetInt(key::_sound, SavedKey::IntDefault(key::_sound)) == 1;
    if (AS_Sound) AS_Sound->mute = !_isOn;
    _isOnMusic = Prefs::Get().GetInt(key::_music, SavedKey::IntDefault(key::_music)) == 1;
    if (AS_Music) AS_Music->mute = !_isOnMusic;
    // The sliders start from the channels' authored volumes; the stored intensities are not
    // read back.
    if (volumeSlider && AS_Sound) volumeSlider->SetValue(AS_Sound->volume);
    if (musicSlider && AS_Music) musicSlider->SetValue(AS_Music->volume);
    ShowMarks();
}

void _audioClips::OnEnable() {
    // With a negative clickClip no listener is added, so the back buttons' clip is not played on a
    // press either.
    if (clickClip < 0) return;
    // A press selects its button before this runs, so the selection is the button pressed.
    clickListener_ = Button::anyClicked.AddListener([self = Handle<_audioClips>(this)] {
        if (!self) return;
        int clip = self->ClipForButton(EventSystem::Selection());
        if (clip >= 0) self->PlayAudioClip(clip);
    });
}

void _audioClips::OnDisable() {
    if (clickListener_) Button::anyClicked.RemoveListener(clickListener_);
    // Zero means no subscription, so a second disable, or one after an enable that added nothing,
    // removes nothing.
    clickListener_ = 0;
}

void _audioClips::ShowMarks() {
    if (soundOnMark) soundOnMark->SetActive(_isOn);
    if (musicOnMark) musicOnMark->SetActive(_isOnMusic);
}

// The quiet list is checked first, so a button named in both lists stays silent. A back button
// while backClip is negative, and a press with no selection, fall through to clickClip.
int _audioClips::ClipForButton(const GameObject* pressed) const {
    if (pressed) {
        auto named = [&](const std::vector<std::string>& names) {
            return std::find(names.begin(), names.end(), pressed->name) != names.end();
        };
        if (named(quietButtons)) return -1;
        if (named(backButtons) && backClip >= 0) return backClip;
    }
    return clickClip;
}

// Without an instance the effect is still traced, with the same text PlayAudioClip emits.
void _audioClips::Play(int clip_Number) {
    if (_audioClips* a = Instance.get())
        a->PlayAudioClip(clip_Number);
    else
        Trace::Emit("audio", "effect " + std::to_string(clip_Number));
}

void _audioClips::PlayAudioClip(int clip_Number) {
    Trace::Emit("audio", "effect " + std::to_string(clip_Number));
    if (clip_Number < 0 || clip_Number >= static_cast<int>(_Clips.size())) return;
    if (_Source) _Source->PlayOneShot(_Clips[static_cast<size_t>(clip_Number)]);
}

// Flips the held state; the mute, the stored value and the mark are then all derived from _isOn,
// so they agree after each call.
void _audioClips::SoundController() {
    _isOn = !_isOn;
    if (AS_Sound) AS_Sound->mute = !_isOn;
    Prefs::Get().SetInt(key::_sound, _isOn ? 1 : 0);
    ShowMarks();
    Log::Info(_isOn ? "Sound_ On" : "Sound_ Off");
}

// The argument is ignored: every call flips the music state, whatever value is passed.
void _audioClips::MusicController(int /*isOn*/) {
    _isOnMusic = !_isOnMusic;
    if (AS_Music) AS_Music->mute = !_isOnMusic;
    Prefs::Get().SetInt(key::_music, _isOnMusic ? 1 : 0);
    ShowMarks();
    Log::Info(_isOnMusic ? "Music_ On" : "Music_ Off");
}

// The slider value is stored times 100 but applied unscaled: 0.5 is stored as 50 while the channel
// gets 0.5. VoiceDialogs::Awake divides the same key by 100, so the two scales must change
// together.
void _audioClips::setVolume() {
    if (!volumeSlider) return;
    Prefs::Get().SetFloat(key::Sound_Intensity, volumeSlider->value * 100.0f);
    if (AS_Sound) AS_Sound->volume = volumeSlider->value;
}

// Uses the same scaling as setVolume, under the music key and on the music channel.
void _audioClips::setMusic() {
    if (!musicSlider) return;
    Prefs::Get().SetFloat(key::Music_Intensity, musicSlider->value * 100.0f);
    if (AS_Music) AS_Music->volume = musicSlider->value;
}

}  // namespace th
