/*
 * Gives two images a random sprite name each, drawn independently, when the component starts.
 */
#include "core/LoadingHandler.h"

#include "platform/engine/Random.h"

namespace th {

namespace {

void ShowRandom(Image* image, const std::vector<std::string>& pictures) {
    // Returning early on an empty list keeps the index below valid.
    if (!image || pictures.empty()) return;
    int i = Random::Range(0, static_cast<int>(pictures.size()));
    image->sprite = pictures[static_cast<size_t>(i)];
}

}  // namespace

void LoadingHandler::Start() {
    ShowRandom(_LeftSide.get(), LeftSide);
    ShowRandom(Car.get(), Cars);
}

}  // namespace th
