#pragma once
// A sound emitter on an object. Clips are named (content/sounds/<clip>.wav); without an audio
// device the source still keeps its state (playing, volume, mute), so game rules can be tested.
#include <string>
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;

    void Awake() override;
    void OnDisable() override { playing_ = false; }
    void Play();
    void Stop();
    void Pause() { playing_ = false; }
    // Plays a clip once over whatever is playing.
    void PlayOneShot(const std::string& clipName);
    bool isPlaying() const { return playing_; }
    // One-shot clips started since the source was made (newest last).
    const std::vector<std::string>& oneShots() const { return oneShots_; }

    static void Reflect(Fields<AudioSource>& f) {
        f.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("pitch", &AudioSource::pitch)
            .field("mute", &AudioSource::mute)
            .field("loop", &AudioSource::loop)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .op("Play", &AudioSource::Play)
            .op("Stop", &AudioSource::Stop);
    }

private:
    bool playing_ = false;
    std::vector<std::string> oneShots_;
};

// Registers the audio component types.
void RegisterAudioPlatformTypes();

}  // namespace th
