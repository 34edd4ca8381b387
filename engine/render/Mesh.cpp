/*
 * Builds the triangle meshes: box and plane from flat quads, sphere, capsule and cylinder by
 * turning a profile about the Y axis, ring and terrain from grids of their own. The builders wind
 * triangles clockwise as seen from outside and end by computing the bounds, which the renderer
 * culls with. Fixed primitives are made once and handed out as the same pointer, so objects using
 * them can share a batch.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <numbers>

namespace engine {

void Mesh::computeBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    // Starting from the first point keeps the origin out of the box when the mesh lies away from
    // it.
    bounds.min = bounds.max = positions.front();
    for (const Vec3& p : positions) bounds.encapsulate(p);
}

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m) {
    m->computeBounds();
    return m;
}

// The corners must go round so that (b - a) x (c - a) points along n; the renderer culls back
// faces, so in the other order an opaque quad would vanish from its front. The second quad of a
// mesh starts at vertex 4 and gets the indices 4, 5, 6, 4, 6, 7.
void addQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const Vec3& p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    m.uvs.insert(m.uvs.end(), {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A surface of revolution about +Y from a profile of (radius, height) points.
std::shared_ptr<Mesh> lathe(std::string name, const std::vector<Vec2>& profile, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
        // Profile normal from the neighbouring points.
        Vec2 prev = profile[static_cast<std::size_t>(std::max(r - 1, 0))];
        Vec2 next = profile[static_cast<std::size_t>(std::min(r + 1, rings - 1))];
        Vec2 tangent = next - prev;
        // The profile must run from bottom to top for this turn to point outwards: a tangent of
        // (0, 1) gives the normal (1, 0).
        Vec2 n2 = glm::length(tangent) > 0.f ? glm::normalize(Vec2(tangent.y, -tangent.x))
                                             : Vec2(1.f, 0.f);
        // One column more than there are segments: the last repeats the first in place but has u =
        // 1 instead of 0, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float a = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            const Vec2& p = profile[static_cast<std::size_t>(r)];
            m->positions.push_back({p.x * c, p.y, p.x * sn});
            m->normals.push_back(glm::normalize(Vec3(n2.x * c, n2.y, n2.x * sn)));
            m->uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                              static_cast<float>(r) / static_cast<float>(rings - 1)});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t i0 =
                static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            std::uint32_t i1 = i0 + stride;
            // Clockwise seen from outside, like the other primitives.
            m->indices.insert(m->indices.end(), {i0, i1, i0 + 1, i0 + 1, i1, i1 + 1});
        }
    return finish(m);
}

}  // namespace

namespace meshes {

MeshPtr box() {
    static const MeshPtr mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "box";
        const float h = 0.5f;
        addQuad(*m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
        addQuad(*m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
        addQuad(*m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
        addQuad(*m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
        addQuad(*m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
        addQuad(*m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
        return finish(m);
    }();
    return mesh;
}

// Profiles of `steps` per half turn, `segments` around.
static std::shared_ptr<Mesh> makeSphere(int steps, int segments) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= steps; ++i) {
        // From the bottom pole to the top: with 12 steps, i = 0 gives (0, -0.5), i = 6 gives (0.5,
        // 0) and i = 12 gives (0, 0.5).
        float a = -kPi / 2.f + kPi * static_cast<float>(i) / static_cast<float>(steps);
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    return lathe("sphere", profile, segments);
}

// Two quarter circles with centres at heights -0.5 and 0.5. The first ends at (0.5, -0.5) and the
// second starts at (0.5, 0.5), so the band lathe() puts between them is the straight side.
static std::shared_ptr<Mesh> makeCapsule(int steps, int segments) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= steps; ++i) {
        float a = -kPi / 2.f + (kPi / 2.f) * static_cast<float>(i) / static_cast<float>(steps);
        profile.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i <= steps; ++i) {
        float a = (kPi / 2.f) * static_cast<float>(i) / static_cast<float>(steps);
        profile.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    return lathe("capsule", profile, segments);
}

MeshPtr sphere() {
    static const MeshPtr mesh = [] {
        auto m = makeSphere(12, 24);
        // 13 rings of 25 vertices against 6 of 9: 325 vertices fall to 54 in the coarse copy.
        m->coarse = makeSphere(5, 8);
        return m;
    }();
    return mesh;
}

MeshPtr capsule() {
    static const MeshPtr mesh = [] {
        auto m = makeCapsule(6, 16);
        m->coarse = makeCapsule(2, 8);
        m->coarseBelow = 0.05f;
        return m;
    }();
    return mesh;
}

MeshPtr cylinder() {
    static const MeshPtr mesh = [] {
        // Caps get their own ring of points so their normals stay flat.
        std::vector<Vec2> profile{{0.f, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f},
                                  {0.5f, 0.5f}, {0.5f, 0.5f},  {0.f, 0.5f}};
        // The second point has the neighbours (0, -0.5) and (0.5, -0.5), so its normal is (0, -1).
        // The third lies at the same place, but its neighbours are (0.5, -0.5) and (0.5, 0.5),
        // which gives (1, 0). The band between the two has no area.
        return lathe("cylinder", profile, 20);
    }();
    return mesh;
}

MeshPtr plane() {
    static const MeshPtr mesh = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "plane";
        addQuad(*m, {-0.5f, 0.f, 0.5f}, {0.5f, 0.f, 0.5f}, {0.5f, 0.f, -0.5f}, {-0.5f, 0.f, -0.5f},
                {0, 1, 0});
        return finish(m);
    }();
    return mesh;
}

MeshPtr ring(float tube) {
    auto m = std::make_shared<Mesh>();
    m->name = "ring";
    const int major = 32, minor = 10;
    // With a tube of 0.15 the tube's radius is 0.075 and its centre runs at 0.425, so the outer
    // edge stays at 0.5.
    const float tubeRadius = 0.5f * tube, centre = 0.5f - tubeRadius;
    for (int i = 0; i <= major; ++i) {
        float u = 2.f * kPi * static_cast<float>(i) / major;
        Vec3 dir{std::cos(u), std::sin(u), 0.f};
        for (int j = 0; j <= minor; ++j) {
            float v = 2.f * kPi * static_cast<float>(j) / minor;
            Vec3 n = dir * std::cos(v) + Vec3(0.f, 0.f, std::sin(v));
            m->positions.push_back(dir * centre + n * tubeRadius);
            m->normals.push_back(n);
            m->uvs.push_back({static_cast<float>(i) / major, static_cast<float>(j) / minor});
        }
    }
    for (int i = 0; i < major; ++i)
        for (int j = 0; j < minor; ++j) {
            auto a = static_cast<std::uint32_t>(i * (minor + 1) + j);
            auto b = a + static_cast<std::uint32_t>(minor + 1);
            m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return finish(m);
}

MeshPtr heightField(const std::vector<float>& heights, int columns, int rows, Vec2 spacing) {
    auto m = std::make_shared<Mesh>();
    m->name = "terrain";
    // A grid too small for one cell, or too few heights, gives a mesh without triangles, which the
    // renderer skips.
    if (columns < 2 || rows < 2 ||
        heights.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
        return finish(m);
    auto at = [&](int c, int r) {
        return heights[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                       static_cast<std::size_t>(c)];
    };
    const float x0 = -0.5f * spacing.x * static_cast<float>(columns - 1);
    const float z0 = -0.5f * spacing.y * static_cast<float>(rows - 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            m->positions.push_back({x0 + spacing.x * static_cast<float>(c), at(c, r),
                                    z0 + spacing.y * static_cast<float>(r)});
            // The slope comes from the heights on both sides, with the lookups held inside the
            // grid at its edges. Neighbours of 1 and 3 at a spacing of 2 rise 2 over 4, so the
            // normal leans to -0.5 in x against 1 in y before it is normalized.
            float dx = at(std::min(c + 1, columns - 1), r) - at(std::max(c - 1, 0), r);
            float dz = at(c, std::min(r + 1, rows - 1)) - at(c, std::max(r - 1, 0));
            m->normals.push_back(
                glm::normalize(Vec3(-dx / (2.f * spacing.x), 1.f, -dz / (2.f * spacing.y))));
            m->uvs.push_back({static_cast<float>(c) / static_cast<float>(columns - 1),
                              static_cast<float>(r) / static_cast<float>(rows - 1)});
        }
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            auto i0 = static_cast<std::uint32_t>(r * columns + c);
            auto i1 = i0 + static_cast<std::uint32_t>(columns);
            m->indices.insert(m->indices.end(), {i0, i1, i0 + 1, i0 + 1, i1, i1 + 1});
        }
    return finish(m);
}

}  // namespace meshes

}  // namespace engine
