// Where the generated content puts the scene effects, read from the committed files: skid marks
// under every player vehicle of the gameplay scene and the race, ruts in every mud patch, water
// that moves, arrows that move, beacons at the gates and road works, dusk and night levels with
// their lights, animals beside every off-road track and a monkey on some, police lights in the
// city at dusk, the hit-warning sign facing the camera, and the authoring tools only in the
// authoring scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace th {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Parses the committed JSON as plain data and checks which component types sit on which objects,
// so no engine is started. Read loads a file, Levels lists a mode's directory, Walk visits an
// object tree, and Count builds on Walk to tally component types. Tests that only need totals use
// Count, while those that compare a name, layer or parameter with the components on the same
// object use Walk. Nothing is written and each test loads its own files, so the tests can run in
// any order. A new level file is picked up by itself, but the exact totals must then still hold.
const fs::path kContent = TRAILHEAD_CONTENT_DIR;

// A path that cannot be opened gives an empty stream, on which json::parse throws, so a missing
// file fails the test instead of reading as an empty level.
json Read(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

// Calls `f` for every object of a tree, with its components' type names.
void Walk(const json& node,
          const std::function<void(const json&, const std::set<std::string>&)>& f) {
    if (!node.is_object()) return;
    // A set, so two components of one type on the same object are reported once. Count therefore
    // counts objects, not components.
    std::set<std::string> types;
    if (node.contains("components"))
        for (const json& c : node["components"])
            types.insert(c.value("type", ""));
    // The parent is visited before its children, and only children and components are followed;
    // objects under other keys are not reached.
    f(node, types);
    if (node.contains("children"))
        for (const json& k : node["children"])
            Walk(k, f);
}

// How many objects of a file carry each component type.
std::map<std::string, int> Count(const json& root) {
    std::map<std::string, int> n;
    auto visit = [&](const json&, const std::set<std::string>& types) {
        for (const std::string& t : types)
            ++n[t];
    };
    // A file is either a scene with a list of root objects or a single object that is itself the
    // root, as level and car files are.
    if (root.contains("objects"))
        for (const json& o : root["objects"])
            Walk(o, visit);
    else
        Walk(root, visit);
    // Templates are kept by name outside the object tree, so they are added separately, each
    // counted once.
    if (root.contains("templates"))
        for (const auto& [name, t] : root["templates"].items())
            Walk(t, visit);
    // Callers look types up with [], which yields 0 for a type that never occurred, so an absent
    // effect fails its expectation with a plain 0.
    return n;
}

std::vector<fs::path> Levels(const std::string& mode) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(kContent / "levels" / mode))
        out.push_back(e.path());
    // Directory iteration has no fixed order; sorting keeps failure output the same between
    // machines. The order is by path text, so a 10 comes before a 2.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(EffectsContentTest, EveryPlayerVehicleLeavesSkidMarksAndGlowsWhenBraking) {
    for (const char* dir : {"scenes/gameplay", "scenes/race"})
        for (int k = 0; k < 5; ++k) {
            fs::path p = kContent / dir / ("car" + std::to_string(k) + ".json");
            SCOPED_TRACE(p.string());
            auto n = Count(Read(p));
            EXPECT_EQ(n["Skidmark"], 1);
            // Count tallies objects, so the two trails have to sit on two different objects; both
            // on one object would count as 1.
            EXPECT_EQ(n["TrailRenderer"], 2);
            EXPECT_EQ(n["brakeLightController"], 1);
            EXPECT_GE(n["LensFlare"], 4) << "brake, reversing and head lamps";
            EXPECT_EQ(n["Light"], 2) << "the headlamps' spot lights";
        }
}

TEST(EffectsContentTest, MudHasRutsWaterFlowsAndTheFinishBannerScrolls) {
    int mud = 0, ponds = 0;
    for (const char* mode : {"offroad", "trolley"})
        for (const fs::path& p : Levels(mode)) {
            SCOPED_TRACE(p.string());
            json level = Read(p);
            Walk(level, [&](const json& o, const std::set<std::string>& types) {
                std::string name = o.value("name", "");
                // rfind with position 0 is a prefix test. The space in the prefix and the
                // MeshRenderer condition limit the check to drawn patches named "Mud " plus
                // something.
                if (name.rfind("Mud ", 0) == 0 && types.count("MeshRenderer")) {
                    ++mud;
                    EXPECT_TRUE(types.count("WheelTracks")) << name;
                    EXPECT_EQ(o.value("layer", ""), "Ground") << name;
                }
                if (types.count("FailedWater")) {
                    ++ponds;
                    EXPECT_TRUE(types.count("WaterEffect")) << name;
                }
            });
            EXPECT_EQ(Count(level)["AnimatedUVs"], 1) << "the finish banner";
        }
    // The checks above run only on objects that match, so a renamed patch would skip them
    // silently. These floors, summed over both modes, make that fail.
    EXPECT_GT(mud, 40);
    EXPECT_GT(ponds, 40);
}

TEST(EffectsContentTest, AnimalsLiveBesideEveryOffroadTrackAndAMonkeyRidesOnSome) {
    int monkeys = 0, dusk = 0, night = 0;
    for (const fs::path& p : Levels("offroad")) {
        SCOPED_TRACE(p.string());
        json level = Read(p);
        auto n = Count(level);
        EXPECT_GE(n["AnimalMovement"], 1);
        monkeys += n["MonkeyBehaviour"];
        Walk(level, [&](const json& o, const std::set<std::string>& types) {
            // Both components must be on the same object; an Animator on anything else needs none
            // of the parameters below.
            if (!types.count("Animator") || !types.count("AnimalMovement")) return;
            std::set<std::string> params;
            for (const json& c : o["components"])
                if (c["type"] == "Animator")
                    for (const json& q : c["parameters"])
                        params.insert(q["name"].get<std::string>());
            for (const char* b : {"isIdle1", "isIdle2", "isWalk", "isScared", "isJump"})
                EXPECT_TRUE(params.count(b)) << b;
        });
        // Only direct children of the level's root are searched, and a level without a "Look"
        // child counts as neither dusk nor night.
        for (const json& k : level["children"])
            if (k.value("name", "") == "Look") {
                // The intensity is read by position, from the first component of the first child,
                // so reordering the generated children breaks this. A value of 0.15 counts as
                // night, while 0.2 already counts as dusk.
                double intensity = k["children"][0]["components"][0]["intensity"].get<double>();
                (intensity < 0.2 ? night : dusk) += 1;
            }
    }
    EXPECT_GE(monkeys, 4);
    EXPECT_GE(dusk, 2);
    EXPECT_GE(night, 2);
}

// The ground's height at a point of a level, from its height grid (bilinear, 0 off the grid).
double GroundAt(const json& ground, double x, double z) {
    // The ground must carry a HeightFieldCollider, since everything below reads from it.
    const json* grid = nullptr;
    for (const json& c : ground["components"])
        if (c["type"] == "HeightFieldCollider") grid = &c;
    int cols = (*grid)["columns"], rows = (*grid)["rows"];
    double s = (*grid)["spacing"];
    const json& h = (*grid)["heights"];
    // The grid is centred on the ground's position. With 5 columns, spacing 2 and the ground at x
    // = 10, x = 10 gives fx = 2, the middle column, and x = 6 gives 0, the first.
    double fx = (x - ground["position"][0].get<double>()) / s + (cols - 1) / 2.0;
    double fz = (z - ground["position"][2].get<double>()) / s + (rows - 1) / 2.0;
    int i = static_cast<int>(std::floor(fx)), j = static_cast<int>(std::floor(fz));
    // Interpolation needs the next column and row too, so with 5 columns i may be 0 to 3. The 0
    // returned outside passes the level-track check but fails the bank checks, so a route too near
    // the edge is still noticed.
    if (i < 0 || j < 0 || i >= cols - 1 || j >= rows - 1) return 0;
    double u = fx - i, v = fz - j;
    auto at = [&](int a, int b) {
        // Heights are stored row by row, columns running fastest.
        return h[static_cast<size_t>((j + b) * cols + i + a)].get<double>();
    };
    // The four weights add up to 1. At u = 0.25, v = 0 the result is 0.75 of the left corner plus
    // 0.25 of the right. The ground's own y is not added.
    return at(0, 0) * (1 - u) * (1 - v) + at(1, 0) * u * (1 - v) + at(0, 1) * (1 - u) * v +
           at(1, 1) * u * v;
}

TEST(EffectsContentTest, OffroadTracksRunLevelBetweenBanksAndTheirTreesAreSolid) {
    for (const char* mode : {"offroad", "trolley"})
        for (const fs::path& p : Levels(mode)) {
            SCOPED_TRACE(p.string());
            json level = Read(p);
            // Both pointers refer into `level`, so they are valid only while it lives unchanged.
            const json* ground = nullptr;
            const json* route = nullptr;
            for (const json& k : level["children"]) {
                if (k.value("name", "") == "Ground") ground = &k;
                if (k.value("name", "") == "Route") route = &k;
            }
            // Fatal, because both pointers are dereferenced below; it ends the whole test, leaving
            // later levels unchecked.
            ASSERT_TRUE(ground && route);
            EXPECT_EQ(ground->value("layer", ""), "Ground");
            std::set<std::string> types;
            for (const json& c : (*ground)["components"])
                types.insert(c["type"].get<std::string>());
            EXPECT_TRUE(types.count("HeightFieldRenderer") && types.count("Terrain"));
            for (const json& pt : (*route)["children"]) {
                double x = pt["position"][0], z = pt["position"][2];
                SCOPED_TRACE(pt.value("name", ""));
                EXPECT_LT(GroundAt(*ground, x, z), 0.05);  // the way is level
                // Banks either side, too steep and high to drive round the track.
                EXPECT_GT(GroundAt(*ground, x - 13, z), 1.5);
                EXPECT_GT(GroundAt(*ground, x + 13, z), 1.5);
            }
            Walk(level, [&](const json& o, const std::set<std::string>& kinds) {
                if (!kinds.count("ModelRenderer")) return;
                bool tree = false;
                for (const json& c : o["components"])
                    tree = tree ||
                           (c["type"] == "ModelRenderer" && c.value("model", "") == "props/tree");
                if (!tree) return;
                // One box or sphere collider on the tree's own object is enough. A missing
                // isTrigger means solid, and a collider on a child object does not count.
                bool solid = false;
                for (const json& c : o["components"])
                    solid =
                        solid || ((c["type"] == "BoxCollider" || c["type"] == "SphereCollider") &&
                                  !c.value("isTrigger", false));
                EXPECT_TRUE(solid) << o.value("name", "") << ": the follow camera must see it";
            });
        }
}

TEST(EffectsContentTest, LanesHaveMovingArrowsAndGatesAndRoadWorksBlink) {
    int arrows = 0, beacons = 0;
    for (const char* mode : {"parking", "timed", "urban"})
        for (const fs::path& p : Levels(mode)) {
            auto n = Count(Read(p));
            arrows += n["ArrowMove"];
            beacons += n["LightBlink"];
            if (std::string(mode) == "urban") {
                EXPECT_EQ(n["ArrowMove"], 1) << p;
            }
        }
    EXPECT_GE(arrows, 50) << "every street, and every lane that ends at a row of bays";
    EXPECT_GT(beacons, 10) << "the narrow gates";
    int roadWorks = 0, police = 0, cityDusk = 0;
    for (const char* mode : {"city", "free"})
        for (const fs::path& p : Levels(mode)) {
            auto n = Count(Read(p));
            roadWorks += n["BillBoard"];
            police += n["CarLights"];
            cityDusk += n["LevelLighting"];
        }
    EXPECT_EQ(roadWorks, 10) << "one road works on every city level";
    EXPECT_GE(police, 4);
    // Equal totals would also hold at 0 and 0; the floor of 4 above rules that out.
    EXPECT_EQ(police, cityDusk) << "a police car wherever the city is at dusk";
    auto city = Count(Read(kContent / "scenes/gameplay/city.json"));
    EXPECT_GE(city["LightBlink"], 1) << "the car park's gate";
    int lit = 0;
    for (const fs::path& p : Levels("urban"))
        lit += Count(Read(p))["LevelLighting"];
    EXPECT_GE(lit, 2) << "dusk and night urban levels";
}

TEST(EffectsContentTest, TheHitWarningSignFacesTheCamera) {
    json scene = Read(kContent / "scenes/gameplay.json");
    // A missing template becomes null through [], which Walk skips, so the count is 0 and the
    // expectation fails without an exception.
    auto n = Count(scene["templates"]["HitWarningSign"]);
    EXPECT_EQ(n["hitWarningLookAt"], 1);
}

TEST(EffectsContentTest, TheAuthoringToolsLiveOnlyInTheAuthoringScene) {
    const std::set<std::string> tools = {"Replacer", "DrawWithMouse", "Player", "CAmeraTest"};
    for (const auto& e : fs::recursive_directory_iterator(kContent)) {
        if (e.path().extension() != ".json" || e.path().filename() == "authoring.json") continue;
        std::ifstream in(e.path());
        // Searching the raw text also finds tools under keys that Walk does not follow. It relies
        // on the files being written with one space after the colon, and the closing quote keeps
        // "Player" from matching longer names.
        std::string text((std::istreambuf_iterator<char>(in)), {});
        for (const std::string& t : tools)
            EXPECT_EQ(text.find("\"type\": \"" + t + "\""), std::string::npos)
                << t << " in " << e.path();
    }
    auto n = Count(Read(kContent / "scenes/authoring.json"));
    for (const std::string& t : tools)
        EXPECT_EQ(n[t], 1) << t;
    json build = Read(kContent / "scenes/build.json");
    bool listed = false;
    for (const json& s : build)
        listed = listed || (s.is_object() && s.value("name", "") == "Authoring");
    EXPECT_TRUE(listed) << "the console loads it by name";
}

}  // namespace
}  // namespace th
