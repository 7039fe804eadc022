#pragma once
// How the window draws its scene: the picture's size against the window (drawn into a picture of
// its own and scaled up to the window) and what each quality level draws. One place for the
// figures; the app hands the settings in force to RenderModule::SetSettings.
namespace th {

struct QualityPreset {
    const char* name;     // as the settings panel shows it
    int shadowMapSize;    // texels a side of the sun's shadow maps
    int shadowTaps;       // lookups of the shadow filter (4 or 1)
    int msaaSamples;      // multisampling of the scene's picture, 0 for none
    float effectDensity;  // the share of particles the effects emit (ParticleSystem::density)
};

inline constexpr int kQualityLevels = 3;

// Levels 0 (low) to 2 (high); a level out of range is taken as the nearest.
inline QualityPreset QualityPresetFor(int level) {
    // The browser's software renderer pays several times llvmpipe's price for a shader's
    // lookups and for multisampling: one shadow lookup and no multisampling there.
#ifdef __EMSCRIPTEN__
    constexpr QualityPreset kPresets[kQualityLevels] = {
        {"LOW", 1024, 1, 0, 0.5f}, {"MEDIUM", 2048, 1, 0, 0.75f}, {"HIGH", 2048, 1, 0, 1.0f}};
#else
    constexpr QualityPreset kPresets[kQualityLevels] = {
        {"LOW", 1024, 1, 0, 0.5f}, {"MEDIUM", 2048, 4, 0, 0.75f}, {"HIGH", 2048, 4, 4, 1.0f}};
#endif
    return kPresets[level < 0 ? 0 : level >= kQualityLevels ? kQualityLevels - 1 : level];
}

struct RenderSettings {
    static constexpr float kMinScale = 0.5f, kMaxScale = 1.0f;
    float renderScale = 1.0f;  // kMinScale..kMaxScale of the window's size
    int qualityLevel = kQualityLevels - 1;
};

}  // namespace th
