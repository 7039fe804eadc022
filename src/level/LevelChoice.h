#pragma once
// The mode and level being played in the gameplay scene, read in one place. The level controller
// (NewSceneHandler) copies them from GameManager when the scene starts; before that the reader
// falls back to GameManager. Every component of the scene reads these rather than GameManager,
// whose fields already point at the next level once the result panel chains play on.
namespace th {

struct LevelChoice {
    static int Mode();
    static int Level();
};

}  // namespace th
