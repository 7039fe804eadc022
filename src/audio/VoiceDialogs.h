#pragma once
// The voice-line and music player of a level scene. Lines are numbered; each one played is
// traced as "audio: voice <n>" and plays one-shot on _Source, over whatever it is playing. A
// number outside _Clips plays nothing. _MusicSource is the result music, _BGSound the level's
// background loop.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"

namespace th {

class VoiceDialogs : public Component {
public:
    static Handle<VoiceDialogs> Instance;
    // The line of a result star, also every gear shift of a race.
    static constexpr int kStarLine = 4;

    Handle<AudioSource> _Source;
    Handle<AudioSource> _MusicSource;
    std::vector<std::string> _Clips;  // clip names by line number
    Handle<AudioSource> _BGSound;

    void Awake() override;
    void PlayVoiceDialog(int clip_Number);
    void PlayGearChange() { PlayVoiceDialog(kStarLine); }
    void PlayMusic();
    void StopMusic();

    // Plays a line through the scene's player, or only traces it when the scene has none.
    static void Play(int clip_Number);
    // The background loop's volume for its authored volume and a stored "Sound_Intensity"
    // (the menu slider x 100, read as 0..100 and clamped).
    static float BackgroundVolume(float authored, float storedIntensity);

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
