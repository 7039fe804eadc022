#pragma once
// The sound device: plays the audio sources through SDL2_mixer. Open it, add it to the engine as
// a module and make it the current AudioOutput; each frame (EndFrame) it brings every playing
// voice up to date with its source, the listener's pause and master volume, and the distance
// to the listener (the main camera).
//
// The device runs at 44.1 kHz, 16-bit stereo. Every voice is resampled by our own code on its
// mixer channel, which is what lets a loop change pitch while it plays. Clips are read once, on
// first use, and shared by every source that plays them.
//
// Opening fails softly: without an audio device the mixer logs one line and stays silent.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace th {

class AudioMixer : public EngineModule, public AudioOutput {
public:
    // `soundsDir` holds the clip files (<name>.ogg or <name>.wav).
    explicit AudioMixer(std::string soundsDir);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Opens the device; false (after one log line) when there is none. Safe to call once.
    bool Open();
    bool isOpen() const { return open_; }
    void Close();

    std::uint64_t StartVoice(AudioSource& source, const std::string& clip, bool loop,
                             float volumeScale) override;
    void StopVoice(std::uint64_t voice) override;
    bool VoicePlaying(std::uint64_t voice) const override;

    void EndFrame() override { Sync(); }
    // Brings the voices up to date now (EndFrame does this every frame).
    void Sync();

    // A clip's length in seconds (reading it if need be); 0 for a clip that cannot be read.
    double ClipSeconds(const std::string& name);
    // How many clips have been read from disk (each at most once).
    int clipsLoaded() const { return static_cast<int>(clips_.size()); }
    int voicesPlaying() const;

    static constexpr int kRate = 44100;
    static constexpr int kChannels = 32;

    struct Clip;
    struct Slot;

private:
    const Clip* ClipFor(const std::string& name);
    void Update(Slot& s, Vec3 listener, Vec3 listenerRight);
    void Free(Slot& s);

    std::string dir_;
    bool open_ = false;
    bool tried_ = false;
    std::map<std::string, std::shared_ptr<Clip>> clips_;  // a null entry: the file is missing
    std::vector<std::unique_ptr<Slot>> slots_;
    std::uint64_t nextVoice_ = 1;
};

}  // namespace th
