/*
 * Builds the visible dressing of a level under one "LevelLook" object. The start and the
 * destinations form a path in the ground plane, and the distance to that path shapes the hills and
 * decides where scenery may stand. Road legs, beacons, trees and rocks are then placed from the
 * same path at fixed heights above kGroundY. Materials are made once per kind and shared by the
 * renderers that use them.
 */
#include "game/scenes/LevelLook.h"

#include <stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/render/MeshRenderer.h"

namespace {

// The ground's top face (the terrain collider is a slab whose top lies here).
constexpr float kGroundY = -1.f;
// 129 points per side make 128 cells of 8 units, so the ground is 1024 units across.
constexpr int kGrid = 129;
constexpr float kSpacing = 8.f;
constexpr float kRoadWidth = 8.f;
// Hills rise only this far from the road, so the flat collider still matches what is seen
// where the car can go.
constexpr float kFlatCorridor = 30.f;

engine::MaterialPtr Look(const char* name, engine::Color color,
                         engine::Shading shading = engine::Shading::Lit, int queue = 2000) {
    engine::Material m;
    m.name = name;
    m.color = color;
    m.shading = shading;
    m.renderQueue = queue;
    return std::make_shared<const engine::Material>(std::move(m));
}

engine::MeshRenderer* Draw(engine::SceneObject* o, engine::MeshPtr mesh,
                           engine::MaterialPtr material) {
    auto* r = o->addComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = std::move(material);
    return r;
}

// Projects p onto the line through a and b, then clamps t so that the nearest point stays on the
// segment. With a = (0,0), b = (10,0) and p = (13,4), t is 1.3, clamped to 1, and the distance is
// 5. A segment of zero length uses t = 0, which avoids a division by zero and gives the distance
// to a.
float DistanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    engine::Vec2 ab = b - a;
    float t =
        glm::dot(ab, ab) > 0.f ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}

// A fixed pseudo-random value in [0, 1) per index, so every run places the same scenery.
float Hash(int i) {
    // Unsigned arithmetic wraps, so large products are well defined. The low 24 bits fit a float
    // exactly, and dividing by 2^24 keeps the result below 1.
    auto x = static_cast<unsigned>(i) * 2654435761u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return static_cast<float>(x & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

}  // namespace

void LevelLook::Dress(engine::Scene& scene, const LevelData& data) {
    std::vector<engine::Vec2> path{{data.start.x, data.start.z}};
    for (const engine::Vec3& d : data.destinations) path.push_back({d.x, d.z});
    auto roadDistance = [&](engine::Vec2 p) {
        // Starting from the first point gives an answer even when the path has no legs.
        float best = glm::length(p - path.front());
        for (std::size_t i = 1; i < path.size(); ++i)
            best = std::min(best, DistanceToSegment(p, path[i - 1], path[i]));
        return best;
    };
    engine::Vec2 centre{0.f, 0.f};
    // The mean of the path points; the path holds at least the start, so the division is by 1 or
    // more.
    for (const engine::Vec2& p : path) centre += p / static_cast<float>(path.size());

    engine::SceneObject* look = scene.createObject("LevelLook");

    // Ground: noise hills that fade to flat near the road.
    std::vector<float> heights(static_cast<std::size_t>(kGrid * kGrid));
    const float half = 0.5f * kSpacing * static_cast<float>(kGrid - 1);
    for (int r = 0; r < kGrid; ++r)
        for (int c = 0; c < kGrid; ++c) {
            engine::Vec2 p{centre.x - half + kSpacing * static_cast<float>(c),
                           centre.y - half + kSpacing * static_cast<float>(r)};
            float hills = stb_perlin_fbm_noise3(p.x * 0.006f, 0.f, p.y * 0.006f, 2.f, 0.5f, 4);
            // The rise is 0 up to 30 units from the road and 1 from 150 units on; at 90 units it
            // is 0.5.
            float rise = std::clamp((roadDistance(p) - kFlatCorridor) / 120.f, 0.f, 1.f);
            // At full rise the height is at least 12, because noise of -0.3 or less adds nothing;
            // noise of 0.2 gives 12 + 30 * 0.5 = 27.
            heights[static_cast<std::size_t>(r * kGrid + c)] =
                rise * (12.f + 30.f * std::max(hills + 0.3f, 0.f));
        }
    engine::SceneObject* ground = look->createChild("Ground");
    ground->setPosition({centre.x, kGroundY, centre.y});
    Draw(ground, engine::meshes::heightField(heights, kGrid, kGrid, {kSpacing, kSpacing}),
         Look("Ground", engine::Color::white(), engine::Shading::Terrain));

    // The road: one flat box per leg, a little above the ground.
    auto asphalt = Look("Road", {0.22f, 0.22f, 0.24f, 1.f});
    auto stripe = Look("RoadLine", {0.92f, 0.88f, 0.60f, 1.f});
    for (std::size_t i = 1; i < path.size(); ++i) {
        engine::Vec2 a = path[i - 1], b = path[i];
        float length = glm::length(b - a);
        // Two points that almost coincide give no usable direction, so the leg is left out; later
        // legs keep the number of their path index.
        if (length < 0.1f) continue;
        // The y of a path point holds the world z, so yaw is measured from +z towards +x: a leg
        // running along +x gets 90 degrees, which turns the box's long z side onto it.
        float yaw = glm::degrees(std::atan2(b.x - a.x, b.y - a.y));
        engine::Vec2 mid = (a + b) * 0.5f;
        engine::SceneObject* leg = look->createChild("Road" + std::to_string(i));
        leg->setPosition({mid.x, kGroundY + 0.02f, mid.y});
        leg->setEulerAngles({0.f, yaw, 0.f});
        // The extra road width adds 4 units at each end, so neighbouring legs overlap at a corner
        // instead of leaving a gap; a leg of 100 is drawn 108 long.
        leg->setLocalScale({kRoadWidth, 0.04f, length + kRoadWidth});
        Draw(leg, engine::meshes::box(), asphalt);
        engine::SceneObject* line = look->createChild("RoadLine" + std::to_string(i));
        // With unit boxes the road's top lies 0.04 above the ground and the line's top 0.05, so
        // the line shows and the two faces do not coincide.
        line->setPosition({mid.x, kGroundY + 0.045f, mid.y});
        line->setEulerAngles({0.f, yaw, 0.f});
        line->setLocalScale({0.25f, 0.01f, length});
        Draw(line, engine::meshes::box(), stripe);
    }

    // A beacon over each destination: a see-through column and a ring on the ground.
    auto beam = Look("Beacon", {1.f, 0.82f, 0.15f, 0.35f}, engine::Shading::Unlit, 3000);
    auto pad = Look("BeaconRing", {1.f, 0.75f, 0.1f, 1.f}, engine::Shading::Unlit);
    auto ringMesh = engine::meshes::ring(0.12f);
    for (std::size_t i = 0; i < data.destinations.size(); ++i) {
        const engine::Vec3& d = data.destinations[i];
        engine::SceneObject* column = look->createChild("Beacon" + std::to_string(i));
        // The centre is half of the 30-unit height above the ground, so the column's foot rests on
        // it.
        column->setPosition({d.x, kGroundY + 15.f, d.z});
        column->setLocalScale({3.f, 30.f, 3.f});
        Draw(column, engine::meshes::cylinder(), beam);
        engine::SceneObject* ring = look->createChild("BeaconRing" + std::to_string(i));
        ring->setPosition({d.x, kGroundY + 0.1f, d.z});
        ring->setEulerAngles({90.f, 0.f, 0.f});
        ring->setLocalScale({9.f, 9.f, 3.f});
        Draw(ring, ringMesh, pad);
    }

    // Trees and rocks beside the road, never on it.
    auto trunk = Look("Trunk", {0.42f, 0.30f, 0.20f, 1.f});
    auto leaves = Look("Leaves", {0.20f, 0.42f, 0.18f, 1.f});
    auto stone = Look("Rock", {0.55f, 0.53f, 0.50f, 1.f});
    int placed = 0;
    // At most 2000 candidates are tried for 220 places, so the loop ends even when few spots
    // qualify. Each candidate hashes its own index, so a rejected one does not shift the positions
    // of those after it.
    for (int i = 0; i < 2000 && placed < 220; ++i) {
        engine::Vec2 p{centre.x + (Hash(i * 3) - 0.5f) * 400.f,
                       centre.y + (Hash(i * 3 + 1) - 0.5f) * 400.f};
        float away = roadDistance(p);
        // Accepts 12 to 28 units from the road's centre line. The lower limit clears the 4-unit
        // half width of the road; the upper one stays inside the flat corridor, because scenery is
        // set at kGroundY without looking up the terrain height.
        if (away < kRoadWidth + 4.f || away > kFlatCorridor - 2.f) continue;
        float size = 0.7f + Hash(i * 3 + 2) * 0.8f;
        engine::SceneObject* o = look->createChild("Scenery" + std::to_string(placed));
        o->setPosition({p.x, kGroundY, p.y});
        // Counts placed items, not candidates, so every fourth item (3, 7, 11 and so on) is a rock
        // however many spots were rejected.
        if (placed % 4 == 3) {
            o->setEulerAngles({0.f, 360.f * Hash(i), 0.f});
            o->setLocalScale({2.f * size, 1.2f * size, 1.6f * size});
            Draw(o, engine::meshes::sphere(), stone);
        } else {
            // The parent keeps its own scale, so the sizes of trunk and crown do not multiply. For
            // unit meshes the trunk reaches 3 * size and the crown starts at 2.4 * size, so they
            // overlap.
            engine::SceneObject* t = o->createChild("Trunk");
            t->setLocalPosition({0.f, 1.5f * size, 0.f});
            t->setLocalScale({0.4f * size, 3.f * size, 0.4f * size});
            Draw(t, engine::meshes::cylinder(), trunk);
            engine::SceneObject* crown = o->createChild("Crown");
            crown->setLocalPosition({0.f, 4.2f * size, 0.f});
            crown->setLocalScale({3.2f * size, 3.6f * size, 3.2f * size});
            Draw(crown, engine::meshes::sphere(), leaves);
        }
        ++placed;
    }
}
