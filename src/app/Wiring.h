#pragma once
// The one place where the game's folders are connected to each other: every slot through which a
// folder calls one it does not build against (LevelServices, AdRewardHooks, GarageLinks,
// MenuServices) is filled here and nowhere else. The app calls it at start-up, the test fixtures
// before they put their recorders in. Registering types registers types and nothing more.
namespace th {

// Points every cross-folder slot at the real target (idempotent).
void WireGame();

}  // namespace th
