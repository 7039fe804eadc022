// The glTF loader against the committed vehicle models (wheels seated as the physics has them)
// and against small broken files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/ModelFile.h"

namespace th {
namespace {

// Checks LoadModelFile in two ways. The parameterised test loads each listed vehicle's .glb from
// the content folder and compares its parts, wheel size, body length and lamp colours with numbers
// kept in this file's table. The fixture tests build a one-triangle glTF as text, write it to a
// temporary directory that lasts for one test, and check either the converted geometry or the
// error text.
const std::string kContent = std::string(TRAILHEAD_TEST_DIR) + "/../content";

// Expected values are typed in here, and the test never opens the vehicle's .json. A changed
// collider or wheel radius there must be copied into the table by hand.
struct VehicleCase {
    const char* file;   // content/vehicles/<file>.json and content/models/vehicles/<file>.glb
    float wheelRadius;  // the WheelCollider radius in the vehicle file
    float bodyLength;   // the body collider's length (a trailer's with its drawbar)
    bool headlamps;
};

class VehicleModelFile : public ::testing::TestWithParam<VehicleCase> {};

TEST_P(VehicleModelFile, HasItsPartsAndWheelsTheSizeOfThePhysicsWheels) {
    const VehicleCase& c = GetParam();
    ModelFile m;
    std::string err;
    ASSERT_TRUE(LoadModelFile(kContent + "/models/vehicles/" + c.file + ".glb", &m, &err)) << err;
    // ASSERT rather than EXPECT, because the code below dereferences Find's result for three of
    // these nodes without a null check.
    for (const char* node : {"Body", "Glass", "Lights", "Wheel"})
        ASSERT_NE(m.Find(node), nullptr) << c.file << " has no " << node;
    EXPECT_GT(m.TriangleCount(), 300);
    EXPECT_LT(m.TriangleCount(), 6000);

    // The wheel turns about its own centre: centred at the origin, as tall as the physics wheel.
    const ModelNode& w = *m.Find("Wheel");
    Vec3 centre = (w.boundsMin + w.boundsMax) * 0.5f;
    EXPECT_NEAR(centre.Length(), 0, 0.02f) << c.file;
    // Half the height is the radius, so 0.4 accepts about 0.38 to 0.42. Checking z as well catches
    // a wheel that is squashed or lies on its side.
    EXPECT_NEAR((w.boundsMax.y - w.boundsMin.y) * 0.5f, c.wheelRadius, 0.02f) << c.file;
    EXPECT_NEAR((w.boundsMax.z - w.boundsMin.z) * 0.5f, c.wheelRadius, 0.02f) << c.file;
    // A wheel of radius 0.4 must be narrower than 0.6. If its axle lay along y or z, its x extent
    // would be the 0.8 diameter and this would fail.
    EXPECT_LT(w.boundsMax.x - w.boundsMin.x, c.wheelRadius * 1.5f) << c.file << ": axle along x";

    // The body is the length of its collider (bumpers a little beyond) and faces +z: the lamps'
    // white lenses at the front.
    const ModelNode& body = *m.Find("Body");
    // The tolerance scales with the vehicle: 5.3 accepts roughly 3.71 to 6.89.
    EXPECT_NEAR(body.boundsMax.z - body.boundsMin.z, c.bodyLength, c.bodyLength * 0.3f) << c.file;
    const ModelNode& lights = *m.Find("Lights");
    int whiteFront = 0, whiteRear = 0, redRear = 0;
    for (const MeshVertex& v : lights.mesh.vertices) {
        if (v.surface.x <= 0) continue;  // only lamps glow
        // The weakest channel decides, so amber such as (1, 0.5, 0) counts as neither white nor
        // red.
        bool white = std::min({v.color.r, v.color.g, v.color.b}) > 0.5f;
        bool red = v.color.r > 0.3f && v.color.g < 0.1f;
        whiteFront += white && v.position.z > 0;
        whiteRear += white && v.position.z < 0;
        redRear += red && v.position.z < 0;
    }
    // An equality, so the trailer, with headlamps false, fails if it has any glowing white vertex
    // in front.
    EXPECT_EQ(whiteFront > 0, c.headlamps) << c.file;
    EXPECT_EQ(whiteRear, 0) << c.file << ": white lamps at the back";
    EXPECT_GT(redRear, 0) << c.file << ": no tail lamps";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, VehicleModelFile,
                         ::testing::Values(VehicleCase{"pickup", 0.4f, 5.3f, true},
                                           VehicleCase{"rally_hatch", 0.34f, 4.05f, true},
                                           VehicleCase{"expedition", 0.42f, 4.95f, true},
                                           VehicleCase{"compact_suv", 0.36f, 4.3f, true},
                                           VehicleCase{"rival_truck", 0.39f, 5.1f, true},
                                           VehicleCase{"traffic_sedan", 0.33f, 4.6f, true},
                                           VehicleCase{"utility_trailer", 0.3f, 3.8f, false}),
                         [](const auto& info) { return std::string(info.param.file); });

// One triangle at (0,0,0), (1,0,0), (0,1,0) in glTF's right-handed frame, with indices.
std::string Gltf(const std::string& mode, const std::string& data) {
    // Three float positions take 36 bytes and three 16-bit indices take 6, starting at byte 36.
    // The node's translation of 2 along x lets a test see whether node transforms reach the
    // vertices.
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"name": "Tri", "mesh": 0, "translation": [2, 0, 0]}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "mode": )" +
           mode + R"(}]}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                     "min": [0, 0, 0], "max": [1, 1, 0]},
                    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                      {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
      "buffers": [{"byteLength": 44, "uri": "data:application/octet-stream;base64,)" +
           data + R"("}]})";
}
const char* kGoodData = "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA=";
const char* kIndexSeven = "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAcAAAA=";

class ModelFileErrors : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir_ / name).string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the caller loads the path.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    void SetUp() override {
        // The test's name is part of the path, which keeps the tests of this fixture out of each
        // other's directories.
        dir_ = std::filesystem::temp_directory_path() /
               ("th_model_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(ModelFileErrors, AGoodFileIsMirroredIntoTheGameFrameWithItsNodeMoved) {
    ModelFile m;
    std::string err;
    ASSERT_TRUE(LoadModelFile(Write("tri.gltf", Gltf("4", kGoodData)), &m, &err)) << err;
    ASSERT_EQ(m.nodes.size(), 1u);
    const MeshData& mesh = m.nodes[0].mesh;
    ASSERT_EQ(mesh.vertices.size(), 3u);
    // x mirrored (translation included): (0,0,0) -> (-2,0,0), (1,0,0) -> (-3,0,0).
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, -2);
    EXPECT_FLOAT_EQ(mesh.vertices[1].position.x, -3);
    // The face points to +z in both frames; our meshes wind it so that cross(b - a, c - a)
    // points out of it.
    const Vec3& a = mesh.vertices[mesh.indices[0]].position;
    const Vec3& b = mesh.vertices[mesh.indices[1]].position;
    const Vec3& c = mesh.vertices[mesh.indices[2]].position;
    // Mirroring one axis reverses the winding. Vertices 0, 1, 2 taken in that order would now give
    // edges (-1,0,0) and (0,1,0), whose cross product has z = -1, so the index order has to be
    // reversed as well.
    EXPECT_GT(Vec3::Cross(b - a, c - a).z, 0);
}

struct BrokenCase {
    const char* name;
    const char* file;
    std::string text;
    // A fragment looked for anywhere in the error, so the rest of the wording may change.
    const char* says;
};

TEST_F(ModelFileErrors, BrokenFilesFailNamingTheFileAndWhy) {
    // The first two cases each change one argument of the Gltf call that loads successfully above:
    // mode 0 means points where 4 means triangles, and the other swaps the data for an index
    // beyond the three vertices.
    const BrokenCase cases[] = {
        {"points", "points.gltf", Gltf("0", kGoodData), "not made of triangles"},
        {"index out of range", "index.gltf", Gltf("4", kIndexSeven), "out of range"},
        {"not glTF", "junk.glb", "this is not a model", "not a glTF model"},
    };
    for (const BrokenCase& c : cases) {
        ModelFile m;
        // Fresh for each case, so a message left by an earlier failure cannot satisfy the searches
        // below.
        std::string err;
        std::string path = Write(c.file, c.text);
        EXPECT_FALSE(LoadModelFile(path, &m, &err)) << c.name;
        EXPECT_NE(err.find(path), std::string::npos) << c.name << ": " << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.name << ": " << err;
    }
    ModelFile m;
    std::string err;
    // The directory exists but nothing writes none.glb, so this reaches the missing-file error
    // rather than a parsing one.
    EXPECT_FALSE(LoadModelFile((dir_ / "none.glb").string(), &m, &err));
    EXPECT_NE(err.find("no such file"), std::string::npos) << err;
}

}  // namespace
}  // namespace th
