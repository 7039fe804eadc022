#pragma once
// Lets animation events on a scene object play numbered voice lines of the level's VoiceDialogs.
#include "platform/engine/Registry.h"

namespace th {

class PlayContSound : public Component {
public:
    void CountSound(int num);
    void StartSound(int num);

    static void Reflect(Fields<PlayContSound>& f) {
        f.op("CountSound", &PlayContSound::CountSound).op("StartSound", &PlayContSound::StartSound);
    }
};

}  // namespace th
