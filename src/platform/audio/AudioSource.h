#pragma once
// A sound emitter on an object. Clips are named after their file in content/sounds (.ogg or
// .wav). The source always keeps its state (playing, volume, mute, the one-shots it started), so
// game rules can be tested headless; when an AudioOutput is attached it also sounds, following
// the fields below every frame.
//
// A 2D source (spatialBlend 0) is heard the same everywhere; a world source (spatialBlend 1) is
// attenuated by its distance to the listener (see Attenuation.h) and panned to its side.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;  // playback speed: 2 is an octave up
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 60;

    ~AudioSource() override;
    // playOnAwake: starts the clip each time the source becomes active and enabled.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { StopVoices(); }
    // Starts `clip` from the beginning (looping when `loop` is set).
    void Play();
    // Stops the clip and every one-shot still sounding.
    void Stop();
    void Pause() { Stop(); }
    // Plays a clip once over whatever is playing; overlapping one-shots all sound.
    void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_; }
    // One-shot clips started since the source was made (newest last, the last 64).
    const std::vector<std::string>& oneShots() const { return oneShots_; }

    static void Reflect(Fields<AudioSource>& f) {
        f.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("pitch", &AudioSource::pitch)
            .field("mute", &AudioSource::mute)
            .field("loop", &AudioSource::loop)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .field("spatialBlend", &AudioSource::spatialBlend)
            .field("minDistance", &AudioSource::minDistance)
            .field("maxDistance", &AudioSource::maxDistance)
            .op("Play", &AudioSource::Play)
            .op("Stop", &AudioSource::Stop);
    }

private:
    void StopVoices();

    bool playing_ = false;
    std::vector<std::string> oneShots_;
    std::uint64_t voice_ = 0;                // the clip started by Play
    std::vector<std::uint64_t> shotVoices_;  // one-shots that may still sound
};

// Registers the audio component types.
void RegisterAudioPlatformTypes();

}  // namespace th
