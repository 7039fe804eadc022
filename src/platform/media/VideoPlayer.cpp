/*
 * Runs a playback clock and turns it into the frame number to show. Play opens the file if needed
 * and puts up the first frame; Update then advances the clock and decodes a frame only when the
 * due number differs from the one shown. A failure in opening or decoding ends up in Fail, which
 * also drops the prepared state, so the next Play opens the file afresh.
 */
#include "platform/media/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/ui/RuntimeSprites.h"

namespace th {

bool VideoPlayer::Prepare() {
    // Changing url makes the next call reopen; otherwise position and shown frame are kept, which
    // lets Play resume after Pause.
    if (prepared_ && openedUrl_ == url) return true;
    prepared_ = false;
    error_.clear();
    shown_ = -1;
    time_ = 0;
    std::string why;
    if (!file_.Open(url, &why)) {
        Fail(why);
        return false;
    }
    openedUrl_ = url;
    prepared_ = true;
    return true;
}

void VideoPlayer::Play() {
    if (!Prepare()) return;
    playing_ = true;
    if (shown_ < 0) Show(0);
}

void VideoPlayer::Pause() {
    playing_ = false;
}

void VideoPlayer::Stop() {
    playing_ = false;
    time_ = 0;
    // With -1 here, the next Play shows frame 0 again.
    shown_ = -1;
}

void VideoPlayer::Awake() {
    if (playOnAwake && !url.empty()) Play();
}

void VideoPlayer::Update() {
    if (!playing_ || !prepared_) return;
    time_ += Time::unscaledDeltaTime();
    const double len = file_.length();
    if (time_ >= len) {
        if (isLooping) {
            // Keeps the overshoot: 3.5 s into a 3 s video continues at 0.5 s, frame 15 at 30 fps.
            time_ = len > 0 ? std::fmod(time_, len) : 0;
        } else {
            time_ = len;
            playing_ = false;
        }
        loopPointReached.Invoke();
        // Also covers a listener that paused or stopped the player during the event.
        if (!playing_) return;
    }
    int due = std::min(file_.frameCount() - 1, static_cast<int>(time_ * file_.fps()));
    if (due != shown_) Show(due);
}

void VideoPlayer::Show(int frame) {
    DecodedPicture pic;
    std::string why;
    if (!file_.ReadFrame(frame, &pic, &why)) {
        Fail(why);
        return;
    }
    shown_ = frame;
    if (!targetSprite.empty())
        RuntimeSprites::Put(targetSprite, pic.width, pic.height, std::move(pic.rgba));
}

void VideoPlayer::Fail(const std::string& why) {
    error_ = why.empty() ? "cannot be played" : why;
    playing_ = false;
    prepared_ = false;
}

void VideoPlayer::OnDestroy() {
    if (!targetSprite.empty()) RuntimeSprites::Remove(targetSprite);
}

void VideoPlayer::Reflect(Fields<VideoPlayer>& f) {
    using V = VideoPlayer;
    f.field("url", &V::url)
        .field("targetSprite", &V::targetSprite)
        .field("isLooping", &V::isLooping)
        .field("playOnAwake", &V::playOnAwake)
        .field("loopPointReached", &V::loopPointReached)
        .op("Play", &V::Play)
        .op("Pause", &V::Pause)
        .op("Stop", &V::Stop);
}

void RegisterMediaTypes() {
    Registry::Get().Add<VideoPlayer>("VideoPlayer");
}

}  // namespace th
