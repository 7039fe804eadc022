/*
 * Keeps the shared pause flag, volume and output pointer, and has each source track the voice
 * numbers it started. A source has one main voice, replaced by Play, and a list of one-shots that
 * may overlap. Number 0 means no voice. Without an output, Play still marks the source as playing,
 * but no voice is started.
 */
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"

namespace th {

namespace {
bool g_paused = false;
float g_volume = 1.0f;
AudioOutput* g_output = nullptr;
}  // namespace

bool AudioListener::pause() {
    return g_paused;
}
void AudioListener::SetPause(bool paused) {
    g_paused = paused;
}
float AudioListener::volume() {
    return g_volume;
}
void AudioListener::SetVolume(float v) {
    g_volume = v < 0 ? 0 : (v > 1 ? 1 : v);
}

AudioOutput* AudioOutput::current() {
    return g_output;
}
void AudioOutput::SetCurrent(AudioOutput* output) {
    // The output is not owned, so it must be cleared here before it is destroyed.
    g_output = output;
}

AudioSource::~AudioSource() {
    StopVoices();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    playing_ = false;
    StopVoices();
}

void AudioSource::Play() {
    // Like any behaviour, a source on an inactive object (or a disabled one) does nothing.
    if (clip.empty() || !isActiveAndEnabled()) return;
    playing_ = true;
    if (AudioOutput* out = g_output) {
        if (voice_) out->StopVoice(voice_);
        voice_ = out->StartVoice(*this, clip, loop, 1.0f);
    }
}

void AudioSource::Stop() {
    playing_ = false;
    StopVoices();
}

void AudioSource::StopVoices() {
    if (AudioOutput* out = g_output) {
        if (voice_) out->StopVoice(voice_);
        for (std::uint64_t v : shotVoices_)
            out->StopVoice(v);
    }
    // The numbers are dropped even without an output, so one set later is not asked to stop voices
    // it never started.
    voice_ = 0;
    shotVoices_.clear();
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    oneShots_.push_back(clipName);
    // The record of names keeps the latest 64, including those requested without an output.
    if (oneShots_.size() > 64) oneShots_.erase(oneShots_.begin());
    AudioOutput* out = g_output;
    if (!out || clipName.empty()) return;
    // Forget the one-shots that have ended, so the list stays as short as what sounds.
    std::erase_if(shotVoices_, [out](std::uint64_t v) { return !out->VoicePlaying(v); });
    // A result of 0 started nothing and is not listed.
    if (std::uint64_t v = out->StartVoice(*this, clipName, false, volumeScale))
        shotVoices_.push_back(v);
}

void RegisterAudioPlatformTypes() {
    Registry::Get().Add<AudioSource>("AudioSource");
}

}  // namespace th
