#pragma once
// The single listener of the game: a master pause and a master volume over every audio source.
namespace th {

class AudioListener {
public:
    static bool pause();
    static void SetPause(bool paused);
    static float volume();  // 0..1
    static void SetVolume(float v);
};

}  // namespace th
