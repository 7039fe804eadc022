#pragma once
// One frame's timings in milliseconds, for the frame-time overlay (F3). The render module
// measures frame and draw itself and takes simulation and physics from the frame loop
// (Engine::frameCost); the app may report others instead (a value left negative keeps the frame
// loop's).
namespace th {

struct FrameTimes {
    float frameMs = -1;       // start of one frame to the start of the next
    float simulationMs = -1;  // fixed steps, updates, routines
    float physicsMs = -1;     // the physics world's share of the simulation
    float drawMs = -1;        // scene, interface and presenting
};

}  // namespace th
