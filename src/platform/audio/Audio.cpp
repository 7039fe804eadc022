#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace th {

namespace {
bool g_paused = false;
float g_volume = 1.0f;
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

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    if (!clip.empty()) playing_ = true;
}

void AudioSource::Stop() {
    playing_ = false;
}

void AudioSource::PlayOneShot(const std::string& clipName) {
    oneShots_.push_back(clipName);
    if (oneShots_.size() > 64) oneShots_.erase(oneShots_.begin());
}

void RegisterAudioPlatformTypes() {
    Registry::Get().Add<AudioSource>("AudioSource");
}

}  // namespace th
