#pragma once
// Names the vehicle package gives the objects it makes or looks for.
namespace th {

// The camera object that follows the player's car.
inline constexpr const char* kPlayerCameraName = "Main Camera";
// The child of a vehicle that holds its sound sources.
inline constexpr const char* kAudioSourcesName = "All Audio Sources";

}  // namespace th
