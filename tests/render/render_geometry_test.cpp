// The renderer's maths and meshes, without a window: projections map the left-handed view the
// way OpenGL expects, normals of scaled objects stay perpendicular to their surfaces, every
// primitive faces outwards and fills the box it is documented to fill, scene files author
// MeshRenderers with materials.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Frustum.h"
#include "platform/render/Mat4.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderTypes.h"

namespace th {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(RenderGeometryTest, CameraLooksAlongItsForwardIntoOpenGlClipSpace) {
    // A camera at (0, 2, -10) turned 90 degrees to the right looks along +X.
    Vec3 eye{0, 2, -10};
    Quat rot = Quat::Euler(0, 90, 0);
    Mat4 viewProj = Mat4::Perspective(60, 2, 1, 101) * Mat4::View(eye, rot);
    ExpectNear(viewProj.TransformPoint(eye + Vec3{1, 0, 0}), {0, 0, -1});   // near plane
    ExpectNear(viewProj.TransformPoint(eye + Vec3{101, 0, 0}), {0, 0, 1});  // far plane
    // Its right is world -Z; up stays up; both land on the matching side of the screen.
    Vec3 right = viewProj.TransformPoint(eye + Vec3{10, 0, -2});
    Vec3 up = viewProj.TransformPoint(eye + Vec3{10, 2, 0});
    EXPECT_GT(right.x, 0);
    EXPECT_NEAR(right.y, 0, 1e-5f);
    EXPECT_GT(up.y, 0);
    // The vertical field of view spans the screen height: tan(30 deg) * 10 is at the top edge.
    EXPECT_NEAR(viewProj.TransformPoint(eye + Vec3{10, std::tan(30 * kDeg2Rad) * 10, 0}).y, 1,
                1e-4f);
}

TEST(RenderGeometryTest, InverseAndNormalMatrix) {
    Mat4 m = Mat4::TRS({3, -1, 2}, Quat::Euler(20, 40, 10), {2, 0.5f, 3});
    Mat4 id = m * m.Inverse();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(id.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5f) << i;
    // A tilted surface of a squashed object: the transformed normal must stay perpendicular to
    // the transformed surface directions.
    Vec3 n = Vec3{1, 1, 0}.Normalized();
    Vec3 along1{1, -1, 0}, along2{0, 0, 1};
    float nm[9];
    NormalMatrix(m, nm);
    Vec3 tn{nm[0] * n.x + nm[3] * n.y + nm[6] * n.z, nm[1] * n.x + nm[4] * n.y + nm[7] * n.z,
            nm[2] * n.x + nm[5] * n.y + nm[8] * n.z};
    EXPECT_NEAR(Vec3::Dot(tn, m.TransformDirection(along1)), 0, 1e-4f);
    EXPECT_NEAR(Vec3::Dot(tn, m.TransformDirection(along2)), 0, 1e-4f);
    EXPECT_GT(Vec3::Dot(tn, m.TransformDirection(n)), 0);
}

TEST(RenderGeometryTest, FrustumKeepsWhatTheCameraCanSee) {
    // Camera at the origin looking along +Z, 60 degrees, square, 1..100 m.
    Frustum f(Mat4::Perspective(60, 1, 1, 100) * Mat4::View({0, 0, 0}, Quat::Identity()));
    struct Case {
        Vec3 c;
        float r;
        bool visible;
    };
    const Case cases[] = {
        {{0, 0, 10}, 0.5f, true},     // straight ahead
        {{0, 0, -10}, 0.5f, false},   // behind
        {{0, 0, -10}, 11.5f, true},   // behind but big enough to reach past the near plane
        {{30, 0, 10}, 1, false},      // far off to the right
        {{6, 0, 10}, 1, true},        // at the right edge (tan 30 * 10 = 5.8)
        {{0, 0, 150}, 10, false},     // beyond the far plane
        {{0, 0, 0.5f}, 0.2f, false},  // nearer than the near plane
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.SphereVisible(c.c, c.r), c.visible) << c.c.x << " " << c.c.y << " " << c.c.z;
    // A 2 x 1 x 4 box's sphere holds its corners.
    Mat4 model = Mat4::TRS({5, 1, 2}, Quat::Euler(0, 45, 0), {2, 1, 4});
    Vec3 center;
    float radius = 0;
    BoundingSphere(model, {0, 0, 0}, &center, &radius);
    ExpectNear(center, {5, 1, 2});
    EXPECT_NEAR(radius, 0.5f * std::sqrt(4.0f + 1 + 16), 1e-4f);
}

struct ShapeCase {
    MeshShape shape;
    Vec3 min, max;
};

TEST(RenderGeometryTest, PrimitivesFaceOutwardsAndFillTheirBox) {
    const ShapeCase cases[] = {
        {MeshShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshShape::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshShape::Ramp, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshShape::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
        {MeshShape::Road, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
        {MeshShape::Line, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(MeshShapeName(c.shape));
        MeshData m = BuildPrimitive(c.shape);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const MeshVertex& v : m.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
                  std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
                  std::max(hi.z, v.position.z)};
            EXPECT_NEAR(v.normal.Length(), 1, 1e-4f);
        }
        ExpectNear(lo, c.min, 1e-3f);
        ExpectNear(hi, c.max, 1e-3f);
        int inward = 0, degenerate = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& d = m.vertices[m.indices[i + 2]];
            Vec3 face = Vec3::Cross(b.position - a.position, d.position - a.position);
            if (face.Length() < 1e-9f) ++degenerate;
            if (Vec3::Dot(face, a.normal + b.normal + d.normal) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
        EXPECT_EQ(degenerate, 0);
    }
    // Strips keep their thickness whatever size.y says; other shapes take size as it is.
    ExpectNear(PrimitiveScale(MeshShape::Road, {6, 5, 100}), {6, 0.02f, 100});
    ExpectNear(PrimitiveScale(MeshShape::Line, {0.15f, 0, 5}), {0.15f, 0.03f, 5});
    ExpectNear(PrimitiveScale(MeshShape::Box, {2, 1, 4}), {2, 1, 4});
}

TEST(RenderGeometryTest, SceneFilesAuthorMeshRenderersAndUnknownShapesFallBackOnce) {
    RegisterRenderTypes();
    Engine engine;
    std::string error;
    ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [
        {"name": "Car", "components": [{"type": "MeshRenderer", "shape": "box", "size": [2, 1, 4],
          "material": {"color": [0.8, 0.1, 0.1], "texture": "paint", "textureOffset": [0.5, 0]}}]},
        {"name": "Blob", "components": [{"type": "MeshRenderer", "shape": "torus"}]}]})",
                                         "meshes.json", &error))
        << error;
    auto* car = engine.Find("Car")->GetComponent<MeshRenderer>();
    EXPECT_EQ(car->ParsedShape(), MeshShape::Box);
    EXPECT_EQ(car->size, Vec3(2, 1, 4));
    EXPECT_EQ(car->material.color, Color(0.8f, 0.1f, 0.1f, 1));
    EXPECT_EQ(car->material.texture, "paint");
    EXPECT_EQ(car->material.textureOffset, Vec2(0.5f, 0));

    auto* blob = engine.Find("Blob")->GetComponent<MeshRenderer>();
    LogCapture log;
    EXPECT_EQ(blob->ParsedShape(), MeshShape::Box);
    EXPECT_EQ(blob->ParsedShape(), MeshShape::Box);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("torus"), std::string::npos);
    blob->shape = "ramp";
    EXPECT_EQ(blob->ParsedShape(), MeshShape::Ramp);

    // A misspelt material field fails the file, naming where.
    EXPECT_FALSE(engine.LoadSceneFromText(R"({"objects": [{"name": "X", "components": [
        {"type": "MeshRenderer", "material": {"colour": [1, 0, 0]}}]}]})",
                                          "bad.json", &error));
    EXPECT_NE(error.find("colour"), std::string::npos) << error;
}

}  // namespace
}  // namespace th
