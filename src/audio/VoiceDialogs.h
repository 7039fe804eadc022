#pragma once
// The voice-line and music player of a level scene. Lines are numbered; each one played is
// traced as "audio: voice <n>".
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"

namespace th {

class VoiceDialogs : public Component {
public:
    static Handle<VoiceDialogs> Instance;

    Handle<AudioSource> _Source;
    Handle<AudioSource> _MusicSource;
    std::vector<std::string> _Clips;  // clip names by line number
    Handle<AudioSource> _BGSound;

    void Awake() override;
    void PlayVoiceDialog(int clip_Number);
    void PlayGearChange() { PlayVoiceDialog(4); }
    void PlayMusic();
    void StopMusic();

    // Plays a line through the scene's player, or only traces it when the scene has none.
    static void Play(int clip_Number);

    static void Reflect(Fields<VoiceDialogs>& f) {
        f.field("_Source", &VoiceDialogs::_Source)
            .field("_MusicSource", &VoiceDialogs::_MusicSource)
            .field("_Clips", &VoiceDialogs::_Clips)
            .field("_BGSound", &VoiceDialogs::_BGSound)
            .op("PlayVoiceDialog", &VoiceDialogs::PlayVoiceDialog)
            .op("PlayGearChange", &VoiceDialogs::PlayGearChange)
            .op("PlayMusic", &VoiceDialogs::PlayMusic)
            .op("StopMusic", &VoiceDialogs::StopMusic);
    }
};

void RegisterAudioTypes();

}  // namespace th
