/*
 * Reads a glTF file into one mesh per node that has one. LoadModelFile parses the file with
 * tinygltf and finds the root nodes, Loader::Visit walks down from each root combining transforms,
 * and AddPrimitive bakes the combined transform into the vertices. Transforms stay in glTF's own
 * frame, in double precision, until a vertex is written, so x is mirrored in one place only. A
 * failing step leaves its reason in Loader::why and returns false all the way up. The caller's
 * ModelFile is assigned only after everything has succeeded.
 */
#include "platform/render/ModelFile.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace th {

namespace {

using Mat = std::array<double, 16>;  // column-major, as glTF stores it

Mat Identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Applies b first, then a, so a parent's matrix belongs on the left.
Mat Multiply(const Mat& a, const Mat& b) {
    Mat r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = s;
        }
    return r;
}

// A full 16-element matrix wins over separate translation, rotation and scale. Parts the node
// leaves out keep their identity values.
Mat NodeMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        Mat m;
        std::copy(n.matrix.begin(), n.matrix.end(), m.begin());
        return m;
    }
    double t[3] = {0, 0, 0}, s[3] = {1, 1, 1}, q[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < 3 && i < n.translation.size(); ++i)
        t[i] = n.translation[i];
    for (size_t i = 0; i < 3 && i < n.scale.size(); ++i)
        s[i] = n.scale[i];
    for (size_t i = 0; i < 4 && i < n.rotation.size(); ++i)
        q[i] = n.rotation[i];
    double x = q[0], y = q[1], z = q[2], w = q[3];
    // Written column by column, so each group of four is a column and the block looks transposed
    // on the page. The last group is the translation.
    Mat m = {1 - 2 * (y * y + z * z),
             2 * (x * y + z * w),
             2 * (x * z - y * w),
             0,
             2 * (x * y - z * w),
             1 - 2 * (x * x + z * z),
             2 * (y * z + x * w),
             0,
             2 * (x * z + y * w),
             2 * (y * z - x * w),
             1 - 2 * (x * x + y * y),
             0,
             t[0],
             t[1],
             t[2],
             1};
    // Scales the three axis columns, so scale acts before rotation and the translation is left
    // alone.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            m[c * 4 + r] *= s[c];
    return m;
}

// Reads element `i` of a float accessor with `n` components.
bool ReadFloats(const tinygltf::Model& m, int accessor, size_t i, int n, float* out) {
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(accessor)];
    // Refuses integer components and accessors without a buffer view; on every refusal `out` keeps
    // what the caller put there.
    if (a.bufferView < 0 || a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) return false;
    const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    const tinygltf::Buffer& b = m.buffers[static_cast<size_t>(v.buffer)];
    // A stride of 0 means tightly packed: with n = 3 that is 12 bytes, so element 2 starts 24
    // bytes after the offsets.
    size_t stride = v.byteStride ? v.byteStride : sizeof(float) * static_cast<size_t>(n);
    size_t at = v.byteOffset + a.byteOffset + i * stride;
    if (at + sizeof(float) * static_cast<size_t>(n) > b.data.size()) return false;
    // Copied bytewise because the offset need not be aligned for a float.
    std::memcpy(out, &b.data[at], sizeof(float) * static_cast<size_t>(n));
    return true;
}

bool ReadIndex(const tinygltf::Model& m, const tinygltf::Accessor& a, size_t i, uint32_t* out) {
    if (a.bufferView < 0) return false;
    const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    const tinygltf::Buffer& b = m.buffers[static_cast<size_t>(v.buffer)];
    // The component size doubles as the type check: 0 marks a type that cannot be an index.
    size_t size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT     ? 4
                  : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                  : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE  ? 1
                                                                              : 0;
    if (!size) return false;
    size_t at = v.byteOffset + a.byteOffset + i * (v.byteStride ? v.byteStride : size);
    if (at + size > b.data.size()) return false;
    uint32_t x = 0;
    if (size == 4) std::memcpy(&x, &b.data[at], 4);
    if (size == 2) {
        uint16_t s;
        std::memcpy(&s, &b.data[at], 2);
        x = s;
    }
    if (size == 1) x = b.data[at];
    *out = x;
    return true;
}

// Carries the state of one load through the recursive walk. It refers to the tinygltf model, which
// must outlive it. Nodes finished before a failure stay in `out`, so it should point at a scratch
// ModelFile.
struct Loader {
    const tinygltf::Model& m;
    ModelFile* out;
    std::string why;

    // Appends one primitive to the node's mesh, so primitives with different materials share one
    // vertex array and keep their looks as vertex values. On failure the node may be partly
    // filled.
    bool AddPrimitive(const tinygltf::Primitive& p, const Mat& world, ModelNode* node) {
        // A negative mode means the file gave none, and glTF's default is triangles.
        int mode = p.mode < 0 ? TINYGLTF_MODE_TRIANGLES : p.mode;
        if (mode != TINYGLTF_MODE_TRIANGLES) {
            why = "mesh of node '" + node->name + "' is not made of triangles";
            return false;
        }
        auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end()) {
            why = "mesh of node '" + node->name + "' has no positions";
            return false;
        }
        auto nrm = p.attributes.find("NORMAL");
        auto uv = p.attributes.find("TEXCOORD_0");
        size_t count = m.accessors[static_cast<size_t>(pos->second)].count;

        // Alpha 0 keeps the part's own colour when the drawing material tints; only a paint
        // material raises it to 1. These values also serve primitives without a material.
        Color color{1, 1, 1, 0};
        Vec2 surface{0, 0.3f};
        if (p.material >= 0 && p.material < static_cast<int>(m.materials.size())) {
            const tinygltf::Material& mat = m.materials[static_cast<size_t>(p.material)];
            const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
            if (f.size() >= 3)
                color = {static_cast<float>(f[0]), static_cast<float>(f[1]),
                         static_cast<float>(f[2]), 0};
            // Searching backwards from position 0 tests the prefix only: "paint_red" matches,
            // "repaint" does not.
            if (mat.name.rfind("paint", 0) == 0) color.a = 1;
            // Smoothness is the opposite of roughness: 0.7 rough becomes 0.3 smooth.
            surface.y =
                Clamp01(1.0f - static_cast<float>(mat.pbrMetallicRoughness.roughnessFactor));
            // Glow is a single number, so the strongest channel counts: an emissive factor of
            // (0.2, 0.9, 0) gives 0.9.
            float glow = 0;
            for (double e : mat.emissiveFactor)
                glow = std::max(glow, static_cast<float>(e));
            surface.x = Clamp01(glow);
        }

        // Normals go through the inverse transpose of the upper 3x3, then both are mirrored.
        double a = world[0], b = world[4], c = world[8], d = world[1], e = world[5], f = world[9],
               g = world[2], h = world[6], k = world[10];
        double det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
        // A node flattened to zero volume has no inverse; dividing by 1 keeps the normals finite.
        // It also makes `flip` false for such a node.
        if (std::fabs(det) < 1e-12) det = 1;
        // Stored row by row, unlike the column-major `world`.
        double inv[9] = {(e * k - f * h) / det,  -(b * k - c * h) / det, (b * f - c * e) / det,
                         -(d * k - f * g) / det, (a * k - c * g) / det,  -(a * f - c * d) / det,
                         (d * h - e * g) / det,  -(a * h - b * g) / det, (a * e - b * d) / det};
        bool flip = det < 0;  // a mirrored node turns its faces inside out too

        // Indices in the file count from the primitive's own first vertex. If the node already
        // holds 24 vertices, index 0 must become 24.
        uint32_t base = static_cast<uint32_t>(node->mesh.vertices.size());
        for (size_t i = 0; i < count; ++i) {
            // The normal and texture coordinate defaults stand when the attribute is absent or
            // unreadable; only positions are required.
            float pv[3], nv[3] = {0, 1, 0}, tv[2] = {0, 0};
            if (!ReadFloats(m, pos->second, i, 3, pv)) {
                why = "positions of node '" + node->name + "' are unreadable";
                return false;
            }
            if (nrm != p.attributes.end()) ReadFloats(m, nrm->second, i, 3, nv);
            if (uv != p.attributes.end()) ReadFloats(m, uv->second, i, 2, tv);
            MeshVertex v;
            double wx = world[0] * pv[0] + world[4] * pv[1] + world[8] * pv[2] + world[12];
            double wy = world[1] * pv[0] + world[5] * pv[1] + world[9] * pv[2] + world[13];
            double wz = world[2] * pv[0] + world[6] * pv[1] + world[10] * pv[2] + world[14];
            // Rows of the inverse are the columns of its transpose.
            double nx = inv[0] * nv[0] + inv[3] * nv[1] + inv[6] * nv[2];
            double ny = inv[1] * nv[0] + inv[4] * nv[1] + inv[7] * nv[2];
            double nz = inv[2] * nv[0] + inv[5] * nv[1] + inv[8] * nv[2];
            v.position = {static_cast<float>(-wx), static_cast<float>(wy), static_cast<float>(wz)};
            // Normalised because the inverse transpose changes lengths whenever the node is
            // scaled.
            v.normal = Vec3{static_cast<float>(-nx), static_cast<float>(ny), static_cast<float>(nz)}
                           .Normalized();
            v.uv = {tv[0], tv[1]};
            v.color = color;
            v.surface = surface;
            node->mesh.vertices.push_back(v);
        }
        std::vector<uint32_t> idx;
        if (p.indices >= 0) {
            const tinygltf::Accessor& ia = m.accessors[static_cast<size_t>(p.indices)];
            idx.resize(ia.count);
            // Checked against this primitive's own count, before `base` is added, so a bad index
            // cannot land on another primitive's vertices.
            for (size_t i = 0; i < ia.count; ++i)
                if (!ReadIndex(m, ia, i, &idx[i]) || idx[i] >= count) {
                    why = "indices of node '" + node->name + "' are out of range";
                    return false;
                }
        } else {
            // Without an index list, each three consecutive vertices form a triangle.
            idx.resize(count);
            for (size_t i = 0; i < count; ++i)
                idx[i] = static_cast<uint32_t>(i);
        }
        // glTF winds front faces so that cross(b - a, c - a) points out; mirroring x turns that
        // cross product inwards, so the order is reversed - unless the node itself mirrors too.
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            uint32_t i0 = base + idx[t], i1 = base + idx[t + 1], i2 = base + idx[t + 2];
            if (!flip) std::swap(i1, i2);
            node->mesh.indices.insert(node->mesh.indices.end(), {i0, i1, i2});
        }
        return true;
    }

    // Adds a node and then its children, depth first. The depth limit ends the recursion when
    // child lists form a loop; roots start at depth 0.
    bool Visit(int index, const Mat& parent, int depth) {
        if (index < 0 || index >= static_cast<int>(m.nodes.size()) || depth > 64) {
            why = "node list is broken";
            return false;
        }
        const tinygltf::Node& n = m.nodes[static_cast<size_t>(index)];
        // Computed even for a node without a mesh, because its children still inherit the
        // transform.
        Mat world = Multiply(parent, NodeMatrix(n));
        if (n.mesh >= 0 && n.mesh < static_cast<int>(m.meshes.size())) {
            ModelNode node;
            node.name = n.name.empty() ? "node " + std::to_string(index) : n.name;
            for (const tinygltf::Primitive& p : m.meshes[static_cast<size_t>(n.mesh)].primitives)
                if (!AddPrimitive(p, world, &node)) return false;
            if (!node.mesh.vertices.empty()) {
                // Starting from the first vertex rather than zero keeps the origin out of the box
                // of a mesh that lies away from it.
                node.boundsMin = node.boundsMax = node.mesh.vertices[0].position;
                for (const MeshVertex& v : node.mesh.vertices) {
                    Vec3& lo = node.boundsMin;
                    Vec3& hi = node.boundsMax;
                    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
                          std::min(lo.z, v.position.z)};
                    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
                          std::max(hi.z, v.position.z)};
                }
            }
            // Moved only once its bounds are done; `node` must not be read after this.
            out->nodes.push_back(std::move(node));
        }
        for (int child : n.children)
            if (!Visit(child, world, depth + 1)) return false;
        return true;
    }
};

}  // namespace

// With duplicate names the first node wins. The pointer refers into `nodes` and dangles once that
// vector reallocates or is replaced.
const ModelNode* ModelFile::Find(const std::string& name) const {
    for (const ModelNode& n : nodes)
        if (n.name == name) return &n;
    return nullptr;
}

int ModelFile::TriangleCount() const {
    size_t n = 0;
    for (const ModelNode& node : nodes)
        n += node.mesh.indices.size() / 3;
    return static_cast<int>(n);
}

bool LoadModelFile(const std::string& path, ModelFile* out, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        *error = path + ": no such file";
        return false;
    }
    tinygltf::TinyGLTF gltf;
    // Accepts every image without decoding it. The built-in decoder is compiled out above, so a
    // model with embedded textures needs this callback to load.
    gltf.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int,
                           const unsigned char*, int, void*) { return true; },
                        nullptr);
    tinygltf::Model model;
    std::string err, warn;
    // The test is case-sensitive: "car.GLB" goes to the text reader.
    bool binary = path.size() > 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
    bool ok = binary ? gltf.LoadBinaryFromFile(&model, &err, &warn, path)
                     : gltf.LoadASCIIFromFile(&model, &err, &warn, path);
    if (!ok) {
        *error = path + ": not a glTF model (" + (err.empty() ? "unreadable" : err) + ")";
        return false;
    }
    ModelFile file;
    Loader loader{model, &file, {}};
    // A file that names no default scene uses its first one.
    int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (scene < static_cast<int>(model.scenes.size())) {
        for (int n : model.scenes[static_cast<size_t>(scene)].nodes)
            if (!loader.Visit(n, Identity(), 0)) {
                *error = path + ": " + loader.why;
                return false;
            }
    } else {
        // No scene: every node that is nobody's child is a root.
        std::vector<bool> child(model.nodes.size(), false);
        for (const tinygltf::Node& n : model.nodes)
            for (int c : n.children)
                if (c >= 0 && c < static_cast<int>(child.size()))
                    child[static_cast<size_t>(c)] = true;
        // If every node is some other node's child there is no root, nothing is visited, and the
        // load ends with "no meshes".
        for (size_t n = 0; n < model.nodes.size(); ++n)
            if (!child[n] && !loader.Visit(static_cast<int>(n), Identity(), 0)) {
                *error = path + ": " + loader.why;
                return false;
            }
    }
    if (file.nodes.empty()) {
        *error = path + ": no meshes";
        return false;
    }
    *out = std::move(file);
    return true;
}

}  // namespace th
