#pragma once
// One frame's timings in milliseconds, for the frame-time overlay (F3). The render module
// measures frame and draw itself; the app reports simulation and physics (from its own clocks
// and the physics world), and a value left negative shows the module's own estimate (simulation:
// from the end of input to the start of drawing) or "-" (physics).
namespace th {

struct FrameTimes {
    float frameMs = -1;       // start of one frame to the start of the next
    float simulationMs = -1;  // fixed steps, updates, routines
    float physicsMs = -1;     // the physics world's share of the simulation
    float drawMs = -1;        // scene, interface and presenting
};

}  // namespace th
