#pragma once
// Draws the 3D scene of the running engine from Camera::main(): the sun's shadow map, the sky,
// opaque meshes, see-through meshes (farthest first) and particles, into the current OpenGL
// framebuffer. Needs a current OpenGL 3.3 context for its whole life.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawStats.h"
#include "platform/render/GlShader.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/Mat4.h"
#include "platform/render/MeshShape.h"

namespace th {

class MeshRenderer;
class TextureCache;

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the programs, meshes and shadow map; false with the reason.
    bool Init(std::string* error);
    // Draws into a framebuffer of that size. Without a camera it clears to a plain sky colour.
    void Render(int width, int height, TextureCache& textures, const std::string& contentDir);
    const DrawStats& stats() const { return stats_; }

    int shadowMapSize = 2048;

private:
    struct Item {
        MeshRenderer* renderer;
        MeshShape shape;
        Mat4 model;
        Vec3 center;  // bounding sphere
        float radius;
        float distance;
    };
    void ShadowPass(const std::vector<Item>& items, const Mat4& lightViewProj);
    void DrawItems(const std::vector<Item>& items, TextureCache& textures,
                   const std::string& contentDir);
    void DrawParticles(const Mat4& viewProj, Vec3 camRight, Vec3 camUp);
    void CreateShadowMap();

    bool ready_ = false;
    GlShader lit_, depth_, sky_, particle_;
    std::unique_ptr<GpuMesh> meshes_[kMeshShapeCount];
    unsigned emptyVao_ = 0;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowTexSize_ = 0;
    unsigned particleVao_ = 0, particleVbo_ = 0;
    std::vector<float> particleVerts_;
    DrawStats stats_;
};

}  // namespace th
