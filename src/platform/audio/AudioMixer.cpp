#include "platform/audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/audio/Attenuation.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace th {

struct AudioMixer::Clip {
    Mix_Chunk* chunk = nullptr;
    const std::int16_t* pcm = nullptr;  // interleaved stereo
    std::size_t frames = 0;
    ~Clip() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// One mixer channel. The main thread owns the plain fields; the audio thread reads the atomics
// and owns the playback cursor.
struct AudioMixer::Slot {
    int channel = 0;
    std::uint64_t voice = 0;  // 0: free
    Handle<AudioSource> source;
    float volumeScale = 1;
    const Clip* clip = nullptr;
    bool loop = false;
    const std::atomic<bool>* paused = nullptr;

    std::atomic<float> pitch{1};
    std::atomic<float> gainL{0};
    std::atomic<float> gainR{0};
    std::atomic<bool> done{false};
    // Set at the end of the frame that started the voice: like every other change a frame
    // makes, a new voice is heard once the frame is over (a master volume set later in the
    // same frame applies to it from its first sample).
    std::atomic<bool> live{false};

    // Audio thread only.
    double pos = 0;
    float curL = 0, curR = 0;
    bool ramp = false;  // false: jump to the target gains (a fresh voice starts at full level)
};

namespace {

std::atomic<bool> g_paused{false};

// Fills the channel's buffer with the clip resampled at the voice's pitch, scaled by its gains.
// SDL_mixer copied the clip into the buffer at its own rate; that copy is overwritten.
void SDLCALL MixVoice(int /*channel*/, void* stream, int len, void* udata) {
    auto& s = *static_cast<AudioMixer::Slot*>(udata);
    auto* out = static_cast<std::int16_t*>(stream);
    int frames = len / 4;
    if (s.paused->load(std::memory_order_relaxed) || s.done.load(std::memory_order_relaxed) ||
        !s.live.load(std::memory_order_acquire) || !s.clip || s.clip->frames == 0) {
        std::memset(stream, 0, static_cast<std::size_t>(len));
        return;
    }
    const std::int16_t* pcm = s.clip->pcm;
    const double n = static_cast<double>(s.clip->frames);
    const double step = s.pitch.load(std::memory_order_relaxed);
    float tl = s.gainL.load(std::memory_order_relaxed);
    float tr = s.gainR.load(std::memory_order_relaxed);
    if (!s.ramp) s.curL = tl, s.curR = tr, s.ramp = true;
    float dl = (tl - s.curL) / static_cast<float>(std::max(1, frames));
    float dr = (tr - s.curR) / static_cast<float>(std::max(1, frames));
    int i = 0;
    for (; i < frames; ++i) {
        if (s.pos >= n) {
            if (!s.loop) {
                s.done.store(true, std::memory_order_relaxed);
                break;
            }
            s.pos = std::fmod(s.pos, n);
        }
        auto i0 = static_cast<std::size_t>(s.pos);
        std::size_t i1 = i0 + 1;
        if (i1 >= s.clip->frames) i1 = s.loop ? 0 : i0;
        float t = static_cast<float>(s.pos - static_cast<double>(i0));
        float l = pcm[2 * i0] + (pcm[2 * i1] - pcm[2 * i0]) * t;
        float r = pcm[2 * i0 + 1] + (pcm[2 * i1 + 1] - pcm[2 * i0 + 1]) * t;
        s.curL += dl;
        s.curR += dr;
        out[2 * i] = static_cast<std::int16_t>(std::clamp(l * s.curL, -32768.0f, 32767.0f));
        out[2 * i + 1] = static_cast<std::int16_t>(std::clamp(r * s.curR, -32768.0f, 32767.0f));
        s.pos += step;
    }
    if (i < frames) std::memset(out + 2 * i, 0, static_cast<std::size_t>(frames - i) * 4);
}

}  // namespace

AudioMixer::AudioMixer(std::string soundsDir) : dir_(std::move(soundsDir)) {}

AudioMixer::~AudioMixer() {
    Close();
}

bool AudioMixer::Open() {
    if (tried_) return open_;
    tried_ = true;
    auto fail = [](const std::string& why) {
        Log::Info("no audio device (" + why + "); the game plays silently");
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    int rate = 0, ch = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &ch);
    if (format != AUDIO_S16SYS || ch != 2) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail("the device gave an unexpected sample format");
    }
    Mix_AllocateChannels(kChannels);
    slots_.clear();
    for (int c = 0; c < kChannels; ++c) {
        auto s = std::make_unique<Slot>();
        s->channel = c;
        s->paused = &g_paused;
        slots_.push_back(std::move(s));
    }
    open_ = true;
    return true;
}

void AudioMixer::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& s : slots_)
        s->voice = 0;
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (AudioOutput::current() == this) AudioOutput::SetCurrent(nullptr);
    open_ = false;
}

const AudioMixer::Clip* AudioMixer::ClipFor(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second.get();
    std::shared_ptr<Clip> clip;
    // Clip names are plain file names in the sounds folder, nothing else.
    bool plain = !name.empty() && name.find('/') == std::string::npos &&
                 name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
    for (const char* ext : {".ogg", ".wav"}) {
        std::string path = dir_ + "/" + name + ext;
        if (!plain || !std::filesystem::exists(path)) continue;
        // Only a regular file is opened: a FIFO would be waited on.
        if (std::error_code ec; !std::filesystem::is_regular_file(path, ec)) {
            Log::Warning("sound clip " + path + " is not a regular file");
            break;
        }
        if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
            clip = std::make_shared<Clip>();
            clip->chunk = chunk;
            clip->pcm = reinterpret_cast<const std::int16_t*>(chunk->abuf);
            clip->frames = chunk->alen / 4;
        } else {
            Log::Warning("sound clip " + path + " cannot be read: " + Mix_GetError());
        }
        break;
    }
    if (!clip && plain) Log::Warning("no sound clip '" + name + "' in " + dir_);
    clips_[name] = clip;
    return clip.get();
}

double AudioMixer::ClipSeconds(const std::string& name) {
    const Clip* c = open_ ? ClipFor(name) : nullptr;
    return c ? static_cast<double>(c->frames) / kRate : 0.0;
}

std::uint64_t AudioMixer::StartVoice(AudioSource& source, const std::string& clipName, bool loop,
                                     float volumeScale) {
    if (!open_) return 0;
    const Clip* clip = ClipFor(clipName);
    if (!clip || clip->frames == 0) return 0;
    Slot* free = nullptr;
    for (auto& s : slots_)
        if (s->voice == 0) {
            free = s.get();
            break;
        }
    if (!free) return 0;  // every channel busy: this one is not heard
    Slot& s = *free;
    s.voice = nextVoice_++;
    s.source = Handle<AudioSource>(&source);
    s.volumeScale = volumeScale;
    s.clip = clip;
    s.loop = loop;
    s.pos = 0;
    s.ramp = false;
    s.done.store(false);
    s.live.store(false);  // Sync sets its levels and lets it sound
    // The channel loops for ever; MixVoice decides what it plays and when a one-shot has ended.
    Mix_RegisterEffect(s.channel, MixVoice, nullptr, &s);
    if (Mix_PlayChannel(s.channel, clip->chunk, -1) < 0) {
        Mix_UnregisterAllEffects(s.channel);
        s.voice = 0;
        return 0;
    }
    return s.voice;
}

void AudioMixer::StopVoice(std::uint64_t voice) {
    for (auto& s : slots_)
        if (s->voice == voice && voice) Free(*s);
}

bool AudioMixer::VoicePlaying(std::uint64_t voice) const {
    if (!voice) return false;
    for (auto& s : slots_)
        if (s->voice == voice) return !s->done.load();
    return false;
}

int AudioMixer::voicesPlaying() const {
    int n = 0;
    for (auto& s : slots_)
        if (s->voice && !s->done.load()) ++n;
    return n;
}

void AudioMixer::Free(Slot& s) {
    Mix_HaltChannel(s.channel);  // also drops the channel's effect
    s.voice = 0;
    s.source = {};
    s.clip = nullptr;
}

void AudioMixer::Update(Slot& s, Vec3 listener, Vec3 listenerRight) {
    AudioSource* src = s.source.get();
    float base = src && !src->mute ? std::max(0.0f, src->volume) * s.volumeScale : 0.0f;
    SpatialGain g;
    if (src && src->spatialBlend > 0)
        g = Attenuate({src->spatialBlend, src->minDistance, src->maxDistance},
                      src->transform().position(), listener, listenerRight);
    // Headroom: a few full-scale clips at once would otherwise clip where the channels add up.
    constexpr float kHeadroom = 0.7f;
    float master = AudioListener::volume() * kHeadroom;
    s.gainL.store(base * g.left * master);
    s.gainR.store(base * g.right * master);
    float pitch = src ? src->pitch : 1.0f;
    s.pitch.store(std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 4.0f) : 1.0f);
}

void AudioMixer::Sync() {
    if (!open_) return;
    g_paused.store(AudioListener::pause());
    // The listener is the main camera (the world origin, facing +z, without one).
    Vec3 at, right{1, 0, 0};
    if (Camera* cam = Camera::main()) {
        at = cam->transform().position();
        right = cam->transform().right();
    }
    for (auto& sp : slots_) {
        Slot& s = *sp;
        if (!s.voice) continue;
        AudioSource* src = s.source.get();
        if (!src || s.done.load()) {
            Free(s);
            continue;
        }
        Update(s, at, right);
        s.live.store(true, std::memory_order_release);
    }
}

}  // namespace th
