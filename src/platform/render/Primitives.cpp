#include "platform/render/Primitives.h"

#include <cmath>

namespace th {

namespace {

constexpr int kSegments = 28;  // around cylinders
// Spheres: around and pole to pole. Smooth normals hide the facets; each triangle costs set-up
// work on the software renderer, and a street may show dozens of small lamps.
constexpr int kSphereSegments = 16;
constexpr int kRings = 10;

class Builder {
public:
    std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh.vertices.push_back({p, n, uv});
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }
    // One triangle, wound so that it faces `outward`.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
        const auto& v = mesh.vertices;
        Vec3 n = Vec3::Cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (Vec3::Dot(n, outward) < 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // A flat quad p0 p1 p2 p3 (in order around it) with one normal.
    void Quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n, Vec2 uv0, Vec2 uv1, Vec2 uv2, Vec2 uv3) {
        auto a = Vertex(p0, n, uv0), b = Vertex(p1, n, uv1), c = Vertex(p2, n, uv2),
             d = Vertex(p3, n, uv3);
        Triangle(a, b, c, n);
        Triangle(a, c, d, n);
    }
    MeshData mesh;
};

// A face of the unit box: normal n, with `up` the direction that reads as up on the face.
void BoxFace(Builder& b, Vec3 n, Vec3 up) {
    // Right as seen from outside the face, in the left-handed world.
    Vec3 right = Vec3::Cross(up, -n);
    Vec3 c = n * 0.5f;
    Vec3 r = right * 0.5f, u = up * 0.5f;
    b.Quad(c - r - u, c + r - u, c + r + u, c - r + u, n, {0, 1}, {1, 1}, {1, 0}, {0, 0});
}

MeshData Box() {
    Builder b;
    BoxFace(b, {0, 0, 1}, {0, 1, 0});
    BoxFace(b, {0, 0, -1}, {0, 1, 0});
    BoxFace(b, {1, 0, 0}, {0, 1, 0});
    BoxFace(b, {-1, 0, 0}, {0, 1, 0});
    BoxFace(b, {0, 1, 0}, {0, 0, 1});
    BoxFace(b, {0, -1, 0}, {0, 0, -1});
    return std::move(b.mesh);
}

MeshData Plane() {
    Builder b;
    BoxFace(b, {0, 1, 0}, {0, 0, 1});
    for (auto& v : b.mesh.vertices)
        v.position.y = 0;
    return std::move(b.mesh);
}

MeshData Cylinder() {
    Builder b;
    for (int i = 0; i < kSegments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / kSegments;
        float a1 = 2 * kPi * static_cast<float>(i + 1) / kSegments;
        Vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        float u0 = static_cast<float>(i) / kSegments, u1 = static_cast<float>(i + 1) / kSegments;
        auto p = [](Vec3 n, float y) { return Vec3{n.x * 0.5f, y, n.z * 0.5f}; };
        auto v0 = b.Vertex(p(n0, -0.5f), n0, {u0, 1}), v1 = b.Vertex(p(n1, -0.5f), n1, {u1, 1});
        auto v2 = b.Vertex(p(n1, 0.5f), n1, {u1, 0}), v3 = b.Vertex(p(n0, 0.5f), n0, {u0, 0});
        Vec3 mid = (n0 + n1).Normalized();
        b.Triangle(v0, v1, v2, mid);
        b.Triangle(v0, v2, v3, mid);
        for (float y : {0.5f, -0.5f}) {
            Vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
            auto c = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
            auto e0 = b.Vertex(p(n0, y), n, {0.5f + n0.x * 0.5f, 0.5f + n0.z * 0.5f});
            auto e1 = b.Vertex(p(n1, y), n, {0.5f + n1.x * 0.5f, 0.5f + n1.z * 0.5f});
            b.Triangle(c, e0, e1, n);
        }
    }
    return std::move(b.mesh);
}

MeshData Sphere() {
    Builder b;
    for (int r = 0; r <= kRings; ++r)
        for (int s = 0; s <= kSphereSegments; ++s) {
            float v = static_cast<float>(r) / kRings, u = static_cast<float>(s) / kSphereSegments;
            float theta = v * kPi, phi = u * 2 * kPi;
            Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                   std::sin(theta) * std::sin(phi)};
            b.Vertex(n * 0.5f, n, {u, v});
        }
    auto at = [](int r, int s) {
        return static_cast<std::uint32_t>(r * (kSphereSegments + 1) + s);
    };
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSphereSegments; ++s) {
            auto a = at(r, s), c = at(r + 1, s), d = at(r + 1, s + 1), e = at(r, s + 1);
            const auto& v = b.mesh.vertices;
            Vec3 out = (v[a].normal + v[c].normal + v[d].normal + v[e].normal).Normalized();
            // The quads at the poles have two vertices in one place; keep only the real triangle.
            if (r != 0) b.Triangle(a, c, e, out);
            if (r != kRings - 1) b.Triangle(c, d, e, out);
        }
    return std::move(b.mesh);
}

MeshData Ramp() {
    Builder b;
    const float h = 0.5f;
    Vec3 lowL{-h, -h, -h}, lowR{h, -h, -h};    // the thin edge, at -z on the ground
    Vec3 backBL{-h, -h, h}, backBR{h, -h, h};  // bottom of the tall end
    Vec3 topL{-h, h, h}, topR{h, h, h};        // top of the tall end
    Vec3 slope = Vec3{0, 1, -1}.Normalized();
    b.Quad(lowL, lowR, topR, topL, slope, {0, 1}, {1, 1}, {1, 0}, {0, 0});
    b.Quad(lowL, lowR, backBR, backBL, {0, -1, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    b.Quad(backBL, backBR, topR, topL, {0, 0, 1}, {1, 1}, {0, 1}, {0, 0}, {1, 0});
    for (float x : {-h, h}) {
        Vec3 n{x > 0 ? 1.0f : -1.0f, 0, 0};
        auto a = b.Vertex({x, -h, -h}, n, {0, 1});
        auto c = b.Vertex({x, -h, h}, n, {1, 1});
        auto d = b.Vertex({x, h, h}, n, {1, 0});
        b.Triangle(a, c, d, n);
    }
    return std::move(b.mesh);
}

}  // namespace

float StripThickness(MeshShape shape) {
    switch (shape) {
        case MeshShape::Road:
            return 0.02f;
        case MeshShape::Line:
            return 0.03f;
        default:
            return 0;
    }
}

Vec3 PrimitiveScale(MeshShape shape, Vec3 size) {
    float t = StripThickness(shape);
    if (t > 0) size.y = t;
    return size;
}

MeshData BuildPrimitive(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box:
            return Box();
        case MeshShape::Cylinder:
            return Cylinder();
        case MeshShape::Sphere:
            return Sphere();
        case MeshShape::Plane:
            return Plane();
        case MeshShape::Ramp:
            return Ramp();
        case MeshShape::Road:
        case MeshShape::Line: {
            MeshData m = Box();
            for (auto& v : m.vertices)
                v.position.y += 0.5f;
            return m;
        }
    }
    return Box();
}

}  // namespace th
