#pragma once
// The menu's sound-effects player with its two channels: effects (AS_Sound) and music
// (AS_Music). The sound toggle mutes only the effects channel, the music toggle only the music
// channel; each remembers its state under "_sound" / "_music" (1 on, anything else off, absent
// reads as on). The sliders set the channels' volumes and store value x 100 under
// "Sound_Intensity" / "Music_Intensity" (the level's background loop reads the first, see
// VoiceDialogs). Each effect played is traced as "audio: effect <n>".
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Slider.h"

namespace th {

class _audioClips : public Component {
public:
    static Handle<_audioClips> Instance;

    Handle<AudioSource> _Source;
    std::vector<std::string> _Clips;  // clip names by effect number
    Handle<AudioSource> AS_Sound;
    Handle<AudioSource> AS_Music;
    Handle<Slider> volumeSlider;
    Handle<Slider> musicSlider;
    bool _isOn = true;
    bool _isOnMusic = true;
    // The switches' check marks, shown while their channel is on (optional).
    Handle<GameObject> soundOnMark;
    Handle<GameObject> musicOnMark;
    // The effect every button press plays while this player is active (-1: none).
    int clickClip = -1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void PlayAudioClip(int clip_Number);
    void SoundController();
    void MusicController(int isOn);
    void setVolume();
    void setMusic();

    // Shows the switches' marks as the channels stand.
    void ShowMarks();

    static void Reflect(Fields<_audioClips>& f) {
        f.field("_Source", &_audioClips::_Source)
            .field("_Clips", &_audioClips::_Clips)
            .field("AS_Sound", &_audioClips::AS_Sound)
            .field("AS_Music", &_audioClips::AS_Music)
            .field("volumeSlider", &_audioClips::volumeSlider)
            .field("musicSlider", &_audioClips::musicSlider)
            .field("_isOn", &_audioClips::_isOn)
            .field("_isOnMusic", &_audioClips::_isOnMusic)
            .field("soundOnMark", &_audioClips::soundOnMark)
            .field("musicOnMark", &_audioClips::musicOnMark)
            .field("clickClip", &_audioClips::clickClip)
            .op("PlayAudioClip", &_audioClips::PlayAudioClip)
            .op("SoundController", &_audioClips::SoundController)
            .op("MusicController", &_audioClips::MusicController)
            .op("setVolume", &_audioClips::setVolume)
            .op("setMusic", &_audioClips::setMusic);
    }

private:
    int clickListener_ = 0;
};

}  // namespace th
