#pragma once
// What the scene renderer drew in its last frame.
namespace th {

struct DrawStats {
    int meshes = 0;  // mesh renderers drawn in the main pass
    int shadowCasters = 0;
    bool stillShadowsRedrawn = false;  // the map of what stands still was drawn anew
    int shadowCopies = 0;              // copies from the still map into the frame's map
    int particles = 0;
    int drawCalls = 0;
    int triangles = 0;      // in every pass, shadows and pictures included
    int stateChanges = 0;   // programs and textures switched between the main passes' draws
    int pointLights = 0;    // point and spot lights lighting the main view
    int trailSegments = 0;  // trail segments drawn, every view
    int flares = 0;         // lens flares drawn, every view
    long splatStamps = 0;   // brush stamps painted into render textures this frame
    bool hadCamera = false;
};

}  // namespace th
