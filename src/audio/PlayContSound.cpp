/*
 * Both operations pass their number unchanged to the static VoiceDialogs::Play.
 */
#include "audio/PlayContSound.h"

#include "audio/VoiceDialogs.h"

namespace th {

void PlayContSound::CountSound(int num) {
    VoiceDialogs::Play(num);
}

void PlayContSound::StartSound(int num) {
    VoiceDialogs::Play(num);
}

}  // namespace th
