#pragma once
// The menu's sound-effects player with its two channels: effects (AS_Sound) and music
// (AS_Music). The sound toggle mutes only the effects channel, the music toggle only the music
// channel; each remembers its state under "_sound" / "_music" (1 on, anything else off, absent
// reads as on). The sliders set the channels' volumes and store value x 100 under
// "Sound_Intensity" / "Music_Intensity" (the level's background loop reads the first, see
// VoiceDialogs). Each effect played is traced as "audio: effect <n>".
//
// Every scene with buttons carries one, with the same effect numbers: a button press plays
// `clickClip`, or `backClip` for a button named in `backButtons` (closing, going back), or
// nothing for one named in `quietButtons` (a driving control that makes its own sound).
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Slider.h"

namespace th {

class _audioClips : public Component {
public:
    static Handle<_audioClips> Instance;

    // The effect numbers, the same in every scene's _Clips.
    static constexpr int kClick = 0;
    static constexpr int kBack = 1;
    static constexpr int kCoin = 2;
    static constexpr int kOpponentFound = 3;
    static constexpr int kStar = 4;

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
    // The effect every button press plays while this player is active (-1: none), the one a
    // button named in backButtons plays instead, and the buttons that play nothing.
    int clickClip = -1;
    int backClip = -1;
    std::vector<std::string> backButtons;
    std::vector<std::string> quietButtons;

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
    // The effect a press of the button on `pressed` plays (-1: none).
    int ClipForButton(const GameObject* pressed) const;

    // Plays an effect through the current scene's player, or only traces it when there is none.
    static void Play(int clip_Number);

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
            .field("backClip", &_audioClips::backClip)
            .field("backButtons", &_audioClips::backButtons)
            .field("quietButtons", &_audioClips::quietButtons)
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
