#pragma once
// Where the render module's own time went in its last frame, in milliseconds.
namespace th {

struct StageTimes {
    float events = 0;   // BeginFrame: pumping SDL events into input and the pointer
    float scene = 0;    // the 3D scene
    float ui = 0;       // building the interface draw lists
    float submit = 0;   // turning the interface into OpenGL calls, screenshot read-back
    float present = 0;  // swapping buffers (waits for vsync when it is on)
};

}  // namespace th
