#pragma once
// Plays a video file of the game's format (VideoFile.h) into a runtime sprite, so any Image
// whose sprite is `targetSprite` shows it (RuntimeSprites). The clock is real time: a video
// plays on while the time scale is 0 (full-screen promotions stop the game under them).
// Frames are decoded as they come due, one at most per frame. A file that does not open or a
// frame that does not decode stops the player with failed() set and the reason in error();
// the caller then shows something else.
#include <string>

#include "platform/engine/Registry.h"
#include "platform/media/VideoFile.h"

namespace th {

class VideoPlayer : public Component {
public:
    std::string url;           // the video file
    std::string targetSprite;  // where the frames go ("~name")
    bool isLooping = false;
    bool playOnAwake = false;
    Event<> loopPointReached;  // the end was reached (looping or not)

    // Opens the file (done by Play when needed); false when it cannot be played.
    bool Prepare();
    void Play();
    void Pause();
    // Stops and goes back to the start.
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    double time() const { return time_; }
    double length() const { return prepared_ ? file_.length() : 0; }
    int width() const { return file_.width(); }
    int height() const { return file_.height(); }
    int frame() const { return shown_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(Fields<VideoPlayer>& f);

private:
    void Show(int frame);
    void Fail(const std::string& why);

    VideoFile file_;
    std::string openedUrl_;
    bool prepared_ = false;
    bool playing_ = false;
    double time_ = 0;
    int shown_ = -1;
    std::string error_;
};

// Registers VideoPlayer (idempotent).
void RegisterMediaTypes();

}  // namespace th
