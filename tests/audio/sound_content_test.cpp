// The committed sounds: exactly the files of the hash list, unchanged, and every clip a scene
// names is among them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace th {
namespace {

namespace fs = std::filesystem;
const fs::path kSounds = fs::path(TRAILHEAD_CONTENT_DIR) / "sounds";

// Two checks that complete each other: comparing the names finds files that are missing or
// unlisted, and sha256sum finds listed files whose content differs. The checksum run alone would
// not notice an extra file.
TEST(SoundContentTest, FilesMatchTheHashList) {
    std::set<std::string> listed;
    std::ifstream sums(kSounds / "SHA256SUMS");
    ASSERT_TRUE(sums) << "content/sounds/SHA256SUMS is missing";
    std::string hash, name;
    // Splits on whitespace, so file names must not contain spaces.
    while (sums >> hash >> name)
        listed.insert(name);
    std::set<std::string> present;
    for (auto& e : fs::directory_iterator(kSounds))
        if (e.path().extension() == ".ogg" || e.path().extension() == ".wav")
            present.insert(e.path().filename().string());
    EXPECT_EQ(listed, present);
    // The list holds bare names, so the command runs inside the folder. Only failures are printed,
    // and error output is joined in to appear in the test's message.
    std::string cmd = "cd '" + kSounds.string() + "' && sha256sum --check --quiet SHA256SUMS 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p))
        out += buf;
    EXPECT_EQ(pclose(p), 0) << out;
    std::uintmax_t total = 0;
    for (auto& f : present)
        total += fs::file_size(kSounds / f);
    // The limit is 4 MiB, 4,194,304 bytes, for all the sounds together.
    EXPECT_LT(total, 4u << 20) << "the sounds should stay small";
}

// Walks the whole JSON tree and gathers strings under "clip", "_Clips" or a longer key ending in
// "Clip", such as "engineClip". Numbers under such keys, as in clickClip, are passed over, and so
// is a lone empty string.
void CollectClips(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) {
            bool clipField = k == "clip" || k == "_Clips" ||
                             (k.size() > 4 && k.compare(k.size() - 4, 4, "Clip") == 0);
            if (clipField && v.is_string() && !v.get<std::string>().empty())
                out.insert(v.get<std::string>());
            else if (clipField && v.is_array())
                for (auto& c : v)
                    if (c.is_string()) out.insert(c.get<std::string>());
            CollectClips(v, out);
        }
    } else if (j.is_array()) {
        for (auto& v : j)
            CollectClips(v, out);
    }
}

TEST(SoundContentTest, EveryClipAScenePlaysExists) {
    std::set<std::string> clips;
    for (auto& e : fs::recursive_directory_iterator(fs::path(TRAILHEAD_CONTENT_DIR) / "scenes"))
        if (e.path().extension() == ".json") {
            std::ifstream in(e.path());
            // Parsing without exceptions turns a malformed file into a discarded value, which adds
            // no names.
            CollectClips(nlohmann::json::parse(in, nullptr, false), clips);
        }
    // The car's impact and splash clips are the component's defaults.
    for (const char* c : {"impact", "impact_hard", "splash"})
        clips.insert(c);
    // Keeps the test from passing on an empty or nearly empty set, for instance after the clip
    // fields are renamed.
    EXPECT_GT(clips.size(), 20u);
    for (auto& c : clips)
        EXPECT_TRUE(fs::exists(kSounds / (c + ".ogg")) || fs::exists(kSounds / (c + ".wav"))) << c;
}

}  // namespace
}  // namespace th
