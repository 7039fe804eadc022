#pragma once
// Where audio sources send their sound when a device is attached (the window's mixer). Without
// one the sources keep only their state, which is what headless runs and most tests see.
#include <cstdint>
#include <string>

namespace th {

class AudioSource;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts `clip` for `source`; returns a voice id, or 0 when nothing plays (unknown clip, no
    // free channel, no device). The output follows the source's volume, mute, pitch and
    // position every frame until the voice ends or is stopped.
    virtual std::uint64_t StartVoice(AudioSource& source, const std::string& clip, bool loop,
                                     float volumeScale) = 0;
    virtual void StopVoice(std::uint64_t voice) = 0;
    virtual bool VoicePlaying(std::uint64_t voice) const = 0;

    // The output in use, or null.
    static AudioOutput* current();
    static void SetCurrent(AudioOutput* output);
};

}  // namespace th
