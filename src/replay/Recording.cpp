/*
 * Turns a Recording into the bytes of a replay file and back, and decides whether a decoded one
 * fits this game. Encode and Decode walk the same fields in the same order through a small byte
 * writer and a bounds-checked reader, so a change to one needs the same change in the other and a
 * new kVersion. Steps are stored as differences from the step before, poses as floats plus a
 * packed rotation. ContentHash supplies the number that Refusal compares with the one stored in
 * the recording.
 */
#include "replay/Recording.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/engine/Files.h"

namespace th {

namespace {

// Four bare characters with no terminating zero, so every use passes the length 4.
constexpr char kMagic[4] = {'T', 'H', 'R', 'P'};

// Appends the raw bytes of each value. The argument's type sets the width in the file, which is
// why Encode casts before calling Put. Bytes go out in the machine's own order, so the
// little-endian layout relies on a little-endian machine.
class Writer {
public:
    template <class T>
    void Put(T v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out.append(reinterpret_cast<const char*>(b), sizeof(T));
    }
    std::string out;
};

// Keeps a reference to the string, which must outlive the reader. A failed Get leaves both the
// position and the target untouched.
class Reader {
public:
    Reader(const std::string& s, size_t from) : s_(s), pos_(from) {}
    template <class T>
    bool Get(T* v) {
        // The position never passes the size, so this subtraction cannot wrap below zero.
        if (s_.size() - pos_ < sizeof(T)) return false;
        std::memcpy(v, s_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    bool AtEnd() const { return pos_ == s_.size(); }

private:
    const std::string& s_;
    size_t pos_ = 0;
};

// Takes 20 bytes: three floats and four 16-bit rotation parts. The clamp keeps a part that
// rounding pushed slightly past 1 from overflowing 16 bits. A part of 0.5 becomes 16383.5 and is
// rounded to 16384.
void PutPose(Writer& w, const Pose& p) {
    w.Put(p.position.x);
    w.Put(p.position.y);
    w.Put(p.position.z);
    for (float c : {p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w})
        w.Put(static_cast<std::int16_t>(std::lround(std::clamp(c, -1.0f, 1.0f) * 32767.0f)));
}

// Reverses PutPose to within the rounding: 16384 comes back as about 0.500015. The quaternion is
// not normalised again here.
bool GetPose(Reader& r, Pose* p) {
    std::int16_t q[4];
    if (!r.Get(&p->position.x) || !r.Get(&p->position.y) || !r.Get(&p->position.z)) return false;
    for (auto& c : q)
        if (!r.Get(&c)) return false;
    p->rotation = Quat(q[0] / 32767.0f, q[1] / 32767.0f, q[2] / 32767.0f, q[3] / 32767.0f);
    return true;
}

}  // namespace

// Step 60 gives 60 / 25 = 2.4, so the result lies 0.4 of the way from pose 2 to pose 3. Steps
// below zero give the first pose, and a recording without a track gives the final pose.
Pose Recording::PoseAt(double step) const {
    if (poses.empty()) return finalPose;
    double at = std::max(0.0, step / kPoseEvery);
    size_t i = static_cast<size_t>(at);
    // From the last pose on the car stands still there; this also keeps poses[i + 1] in range
    // below.
    if (i + 1 >= poses.size()) return poses.back();
    float t = static_cast<float>(at - static_cast<double>(i));
    const Pose& a = poses[i];
    const Pose& b = poses[i + 1];
    return {a.position + (b.position - a.position) * t, Quat::Slerp(a.rotation, b.rotation, t)};
}

std::string Recording::Encode() const {
    Writer w;
    w.out.append(kMagic, 4);
    w.Put(version);
    w.Put(contentHash);
    w.Put(static_cast<std::int16_t>(mode));
    w.Put(static_cast<std::int16_t>(level));
    w.Put(static_cast<std::int16_t>(vehicle));
    // The length is stored in one byte, so a longer word is cut to 255 bytes.
    const std::string word = modeWord.substr(0, 255);
    w.Put(static_cast<std::uint8_t>(word.size()));
    w.out += word;
    for (std::uint8_t u : upgrades)
        w.Put(u);
    w.Put(seed);
    w.Put(static_cast<std::int16_t>(opponent));
    w.Put(opponentPace);
    w.Put(topSpeed);
    w.Put(torque);
    w.Put(introSkip);
    w.Put(static_cast<std::uint8_t>(outcome));
    w.Put(static_cast<std::uint32_t>(steps.size()));
    w.Put(outcomeStep);
    w.Put(finalPose.position.x);
    w.Put(finalPose.position.y);
    w.Put(finalPose.position.z);
    // The final pose keeps full floats, 28 bytes in all, unlike the packed poses of the track.
    for (float c :
         {finalPose.rotation.x, finalPose.rotation.y, finalPose.rotation.z, finalPose.rotation.w})
        w.Put(c);
    w.Put(static_cast<std::uint32_t>(poses.size()));
    // Starts from the same default step as Decode does. With a throttle of 1 held for three steps
    // and nothing else touched, the first step takes 5 bytes (the mask and a float) and the next
    // two take one zero byte each.
    DriveStep prev;
    for (const DriveStep& s : steps) {
        std::uint8_t changed = (s.throttle != prev.throttle ? 1 : 0) |
                               (s.steer != prev.steer ? 2 : 0) |
                               (s.buttons != prev.buttons ? 4 : 0);
        w.Put(changed);
        if (changed & 1) w.Put(s.throttle);
        if (changed & 2) w.Put(s.steer);
        if (changed & 4) w.Put(s.buttons);
        prev = s;
    }
    for (const Pose& p : poses)
        PutPose(w, p);
    return w.out;
}

// Returns nothing and sets the reason on the first field that fails. A file of another format
// version still comes back as a recording, with only its version read, so Refusal has to be asked
// before the rest is used.
std::optional<Recording> Recording::Decode(const std::string& bytes, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0)
        return fail("not a replay file");
    Reader r(bytes, 4);
    Recording rec;
    std::int16_t mode = 0, level = 0, vehicle = 0;
    std::uint8_t outcome = 0;
    std::uint32_t count = 0, poseCount = 0;
    if (!r.Get(&rec.version)) return fail("the replay file is cut short");
    // A later format may lay out the rest differently: say so rather than misread it.
    if (rec.version != kVersion) return rec;
    if (!r.Get(&rec.contentHash) || !r.Get(&mode) || !r.Get(&level) || !r.Get(&vehicle))
        return fail("the replay file is cut short");
    std::uint8_t wordLength = 0;
    if (!r.Get(&wordLength)) return fail("the replay file is cut short");
    for (std::uint8_t i = 0; i < wordLength; ++i) {
        char c = 0;
        if (!r.Get(&c)) return fail("the replay file is cut short");
        rec.modeWord += c;
    }
    for (auto& u : rec.upgrades)
        if (!r.Get(&u)) return fail("the replay file is cut short");
    std::int16_t opponent = -1;
    if (!r.Get(&rec.seed) || !r.Get(&opponent) || !r.Get(&rec.opponentPace) ||
        !r.Get(&rec.topSpeed) || !r.Get(&rec.torque) || !r.Get(&rec.introSkip))
        return fail("the replay file is cut short");
    rec.opponent = opponent;
    if (!r.Get(&outcome) || !r.Get(&count) || !r.Get(&rec.outcomeStep))
        return fail("the replay file is cut short");
    Quat& q = rec.finalPose.rotation;
    if (!r.Get(&rec.finalPose.position.x) || !r.Get(&rec.finalPose.position.y) ||
        !r.Get(&rec.finalPose.position.z) || !r.Get(&q.x) || !r.Get(&q.y) || !r.Get(&q.z) ||
        !r.Get(&q.w) || !r.Get(&poseCount))
        return fail("the replay file is cut short");
    // Checked before the cast below, since RunOutcome names only 0 to 2.
    if (outcome > 2) return fail("the replay file names an unknown outcome");
    // Every step takes at least a byte and every pose 20: a count beyond that is a damaged file.
    if (count > bytes.size() || poseCount > bytes.size() / 20)
        return fail("the replay file is damaged");
    rec.mode = mode;
    rec.level = level;
    rec.vehicle = vehicle;
    rec.outcome = static_cast<RunOutcome>(outcome);
    rec.steps.reserve(count);
    // Lives outside the loop so that a value the mask leaves out carries over from the step
    // before.
    DriveStep s;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t changed = 0;
        // Only the three low bits have a meaning, so a mask above 7 cannot have come from Encode.
        if (!r.Get(&changed) || changed > 7) return fail("the replay file is damaged");
        if ((changed & 1) && !r.Get(&s.throttle)) return fail("the replay file is cut short");
        if ((changed & 2) && !r.Get(&s.steer)) return fail("the replay file is cut short");
        if ((changed & 4) && !r.Get(&s.buttons)) return fail("the replay file is cut short");
        rec.steps.push_back(s);
    }
    rec.poses.resize(poseCount);
    for (Pose& p : rec.poses)
        if (!GetPose(r, &p)) return fail("the replay file is cut short");
    // Bytes left over mean that the counts and the contents disagree.
    if (!r.AtEnd()) return fail("the replay file has bytes past its end");
    return rec;
}

// The version goes first because Decode leaves the other fields at their defaults when it differs.
// Levels count from 0 but are shown from 1.
std::optional<std::string> Refusal(const Recording& r, std::uint64_t contentHash, int levelCount) {
    if (r.version != Recording::kVersion)
        return "recorded in replay format " + std::to_string(r.version) + ", this game reads " +
               std::to_string(Recording::kVersion);
    if (r.contentHash != contentHash)
        return "recorded with other game content (" + std::to_string(r.contentHash) +
               ", this game has " + std::to_string(contentHash) + ")";
    if (r.level < 0 || r.level >= levelCount)
        return "recorded on level " + std::to_string(r.level + 1) +
               ", which this mode does not have";
    return std::nullopt;
}

// Remembers the result per folder string for the life of the process, so files changed later do
// not alter it. A part folder that cannot be opened adds nothing.
std::uint64_t ContentHash(const std::string& contentDir) {
    static std::map<std::string, std::uint64_t> known;
    if (auto it = known.find(contentDir); it != known.end()) return it->second;
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const char* part : {"scenes", "levels", "vehicles"}) {
        std::error_code ec;
        fs::path root = fs::path(contentDir) / part;
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file()) files.push_back(fs::relative(it->path(), contentDir));
    }
    // Directory order is not fixed, so sorting is what makes equal content give an equal hash. The
    // names are relative, so where the folder lies does not matter.
    std::sort(files.begin(), files.end());
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const std::string& s) {
        for (unsigned char c : s)
            h = (h ^ c) * 1099511628211ull;
        // Closes each string with an extra byte, so that "ab" then "c" does not hash like "a" then
        // "bc".
        h = (h ^ 0xff) * 1099511628211ull;
    };
    for (const std::string& f : files) {
        std::string bytes, error;
        mix(f);
        // A file that cannot be read still counts by its name.
        if (ReadRegularFile(contentDir + "/" + f, &bytes, &error)) mix(bytes);
    }
    known[contentDir] = h;
    return h;
}

}  // namespace th
