// Ground with relief: what the height-field renderer draws is the surface the height-field
// collider holds things on (same layout, same diagonals), a ball rolls down its slopes and rests
// on its level parts, and its corners take the colour of their ground.
#include <cmath>
#include <string>

#include "PropsFixture.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/HeightFieldRenderer.h"

namespace th {
namespace {

using test::PropsTest;

// Heights that are no plane inside any cell, differ along the two axes and are not symmetric,
// so a grid read with rows and columns swapped, off-centre or cut along the other diagonal
// shows.
float Bumpy(int i, int j) {
    return 0.3f * static_cast<float>(i) + 0.07f * static_cast<float>(j * j) +
           0.25f * static_cast<float>((i * 3 + j * 5) % 4);
}

std::string GroundScene(int columns, int rows, float spacing, Vec3 pos, float (*h)(int, int)) {
    std::string heights;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            heights += (heights.empty() ? "" : ", ") + std::to_string(h(i, j));
    return R"({"objects": [{"name": "Ground", "layer": "Ground", "position": [)" +
           std::to_string(pos.x) + ", " + std::to_string(pos.y) + ", " + std::to_string(pos.z) +
           R"(], "components": [{"type": "HeightFieldCollider", "columns": )" +
           std::to_string(columns) + R"(, "rows": )" + std::to_string(rows) + R"(, "spacing": )" +
           std::to_string(spacing) + R"(, "heights": [)" + heights +
           R"(]}, {"type": "HeightFieldRenderer", "flatColor": [0.2, 0.6, 0.2, 1],
               "steepColor": [0.6, 0.4, 0.2, 1], "highColor": [0.9, 0.9, 0.5, 1],
               "highHeight": 4, "steepStart": 0.3, "steepFull": 0.8}, {"type": "Terrain"}]}]})";
}

// The drawn height at (x, z) in the object's space: the triangle of `mesh` under the point.
bool DrawnHeight(const MeshData& mesh, float x, float z, float* y) {
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        Vec3 a = mesh.vertices[mesh.indices[t]].position;
        Vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
        Vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
        float det = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        float wa = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / det;
        float wb = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / det;
        float wc = 1 - wa - wb;
        if (wa < -1e-4f || wb < -1e-4f || wc < -1e-4f) continue;
        *y = wa * a.y + wb * b.y + wc * c.y;
        return true;
    }
    return false;
}

TEST_F(PropsTest, TheDrawnGroundIsTheGroundThingsStandOn) {
    const int columns = 7, rows = 20;  // more rows than one band
    const float spacing = 2;
    const Vec3 pos{3, 1, -2};
    std::string err;
    ASSERT_TRUE(
        engine.LoadSceneFromText(GroundScene(columns, rows, spacing, pos, Bumpy), "t.json", &err))
        << err;
    Frames(1);
    auto* look = engine.Find("Ground")->GetComponent<HeightFieldRenderer>();
    ASSERT_TRUE(look->Valid());  // the grid was handed over
    std::vector<MeshData> bands;
    size_t triangles = 0;
    for (int first = 0; first + 1 < rows; first += kHeightFieldBandRows) {
        bands.push_back(BuildHeightFieldBand(look->heights, columns, rows, spacing, first,
                                             first + kHeightFieldBandRows, look->Look()));
        triangles += bands.back().indices.size() / 3;
    }
    EXPECT_EQ(triangles, static_cast<size_t>(2 * (columns - 1) * (rows - 1)));  // no gap
    const float x0 = -0.5f * (columns - 1) * spacing, z0 = -0.5f * (rows - 1) * spacing;
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i + 1 < columns; ++i)
            for (Vec2 uv : {Vec2{0.2f, 0.7f}, Vec2{0.7f, 0.2f}, Vec2{0.5f, 0.1f}}) {
                float x = x0 + (static_cast<float>(i) + uv.x) * spacing;
                float z = z0 + (static_cast<float>(j) + uv.y) * spacing;
                float drawn = 0;
                bool found = false;
                for (const MeshData& band : bands)
                    found = found || DrawnHeight(band, x, z, &drawn);
                ASSERT_TRUE(found) << i << ", " << j;
                RaycastHit hit;
                ASSERT_TRUE(Physics::Raycast({pos.x + x, 50, pos.z + z}, {0, -1, 0}, 100,
                                             Layers::Mask(Layers::Ground), &hit));
                EXPECT_NEAR(hit.point.y, pos.y + drawn, 1e-3f) << "cell " << i << ", " << j;
            }
}

float Slope(int i, int j) {
    // Level for the first three columns, then rising 0.4 m a metre (about 22°) towards +x.
    (void)j;
    return i < 3 ? 0.0f : 0.4f * 2.0f * static_cast<float>(i - 2);
}

TEST_F(PropsTest, ABallRestsOnLevelGroundAndRollsDownItsSlopes) {
    std::string err;
    ASSERT_TRUE(engine.LoadSceneFromText(GroundScene(12, 6, 2, {0, 0, 0}, Slope), "t.json", &err))
        << err;
    auto ball = [&](const char* name, Vec3 at) {
        GameObject* go = engine.CreateObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<Rigidbody>()->mass = 1;
        go->AddComponent<SphereCollider>()->radius = 0.5f;
        return go;
    };
    // Columns at x = -11 + 2i: level up to x = -7, rising from there.
    GameObject* resting = ball("Resting", {-9.5f, 0.6f, 0});
    GameObject* rolling = ball("Rolling", {4, 0.4f * (4 + 7) + 0.6f, 0});
    RunUntil(1.5f);
    EXPECT_NEAR(resting->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(resting->transform().position().x, -9.5f, 0.05f);
    Vec3 p = rolling->transform().position();
    EXPECT_LT(p.x, 2.5f);  // rolled a good way downhill
    float surface = p.x > -7 ? 0.4f * (p.x + 7) : 0.0f;
    EXPECT_GT(p.y, surface + 0.3f);  // on the slope, not through it
    EXPECT_LT(p.y, surface + 0.5f / std::cos(std::atan(0.4f)) + 0.1f);
}

struct TintCase {
    const char* name;
    int column, row;  // a corner of the grid below
    Color expected;   // authored colour
};

// Columns 0-3 level at 0, 4-6 a steep face, 7-9 level again 5 m up.
float Shelf(int i, int) {
    return i <= 3 ? 0.0f : (i >= 7 ? 5.0f : 1.25f * static_cast<float>(i - 3));
}

TEST(HeightFieldLookTest, CornersTakeTheColourOfTheirGround) {
    const int columns = 10, rows = 4;
    std::vector<float> heights;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            heights.push_back(Shelf(i, j));
    HeightFieldLook look{
        {0.2f, 0.6f, 0.2f, 1}, {0.6f, 0.4f, 0.2f, 1}, {0.9f, 0.9f, 0.5f, 1}, 0.3f, 0.8f, 4.0f};
    MeshData m = BuildHeightFieldBand(heights, columns, rows, 1.0f, 0, rows - 1, look);
    ASSERT_EQ(m.vertices.size(), static_cast<size_t>(columns * rows));
    for (const TintCase& c : {TintCase{"low and level", 1, 1, look.flatColor},
                              TintCase{"on the face", 5, 2, look.steepColor},
                              TintCase{"high and level", 9, 1, look.highColor}}) {
        const MeshVertex& v = m.vertices[static_cast<size_t>(c.row * columns + c.column)];
        EXPECT_NEAR(v.color.r, std::pow(c.expected.r, 2.2f), 1e-3f) << c.name;
        EXPECT_NEAR(v.color.g, std::pow(c.expected.g, 2.2f), 1e-3f) << c.name;
        EXPECT_NEAR(v.color.b, std::pow(c.expected.b, 2.2f), 1e-3f) << c.name;
        EXPECT_GT(v.normal.y, 0.0f) << c.name;
    }
    // Faces up: every triangle wound as the renderer culls (cross(b - a, c - a) upwards).
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
             c = m.vertices[m.indices[t + 2]].position;
        EXPECT_GT(Vec3::Cross(b - a, c - a).y, 0.0f) << "triangle " << t / 3;
    }
}

}  // namespace
}  // namespace th
