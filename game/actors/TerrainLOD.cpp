/*
 * Switches a terrain tile between three renderers by distance. At start a copy whose name lacks
 * "High" hides and removes its component, while a high copy parses its number and looks up its
 * partners by name. Only a tile whose number parsed sets `switching_`, and without that flag the
 * update does nothing. Show is the one place that changes the level after start.
 */
#include "game/actors/TerrainLOD.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

/// An unsigned 32-bit decimal, surrounding blanks allowed; nothing else.
bool parseTileNumber(std::string_view text, std::uint32_t& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // std::from_chars does not accept a leading plus, so it is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Parsing stops at the first character that is not a digit, so "12a" is caught by the end
    // test; a number too big for 32 bits is caught by `ec`.
    return ec == std::errc() && end == text.data() + text.size();
}

engine::MeshRenderer* rendererOf(const std::string& name) {
    engine::SceneObject* o = engine::engine().findObject(name);
    return o ? o->getComponent<engine::MeshRenderer>() : nullptr;
}

}  // namespace

void TerrainLOD::onStart() {
    currentTimeToInterval = UpdateInterval;
    const std::string& name = object()->name();
    if (name.find("High") == std::string::npos) {
        if (auto* r = object()->getComponent<engine::MeshRenderer>()) {
            r->setEnabled(false);
            r->castShadows = false;
        }
        // Only this component goes; the object and its renderer must remain for the high copy to
        // find.
        engine::engine().destroy(this);
        return;
    }
    // "High 12" yields "12", as the prefix is five characters long. A name without the blank falls
    // back to text that cannot parse and so takes the error path below.
    const std::string text = name.find("High ") != std::string::npos ? name.substr(5) : "High ";
    std::uint32_t n = 0;
    LOD0 = object()->getComponent<engine::MeshRenderer>();
    if (!parseTileNumber(text, n)) {
        // Without a number there are no partners to find: the tile stays at high detail.
        engine::Log::error(
            "TerrainLOD: tile '{}' has no number after \"High \"; it stays at "
            "high detail",
            name);
        return;
    }
    // The number is printed afresh, so "High 007" looks for "Medium 7". A partner not found leaves
    // its reference null, which Show allows for.
    LOD1 = rendererOf("Medium " + std::to_string(n));
    LOD2 = rendererOf("Low " + std::to_string(n));
    switching_ = true;
}

engine::MeshRenderer* TerrainLOD::Renderer(LOD_LEVEL level) const {
    switch (level) {
        case LOD_LEVEL::LOD0:
            return LOD0.get();
        case LOD_LEVEL::LOD1:
            return LOD1.get();
        case LOD_LEVEL::LOD2:
            return LOD2.get();
    }
    return nullptr;
}

void TerrainLOD::onUpdate() {
    if (!switching_) return;
    if (currentTimeToInterval > 0.f) {
        currentTimeToInterval -= engine::time().deltaTime();
        return;
    }
    if (engine::Camera* camera = engine::engine().mainCamera()) {
        const engine::Vec3 c = camera->object()->position();
        const engine::Vec3 t = object()->position();
        // Height is left out, so climbing above a tile does not lower its detail. With the default
        // limits, 749 gives LOD0, 750 gives LOD1 and 1500 gives LOD2.
        const float d = glm::length(engine::Vec2(c.x - t.x, c.z - t.z));
        if (d < DistanceLOD1) {
            if (LOD != LOD_LEVEL::LOD0) Show(LOD_LEVEL::LOD0);
        } else if (d < DistanceLOD2) {
            if (LOD != LOD_LEVEL::LOD1) Show(LOD_LEVEL::LOD1);
        } else if (LOD != LOD_LEVEL::LOD2) {
            Show(LOD_LEVEL::LOD2);
        }
    }
    currentTimeToInterval = UpdateInterval;
}

void TerrainLOD::Show(LOD_LEVEL level) {
    // A level with no copy keeps the one drawn now rather than leaving a hole.
    if (!Renderer(level)) return;
    // Set only after the check above, so a level without a renderer is tried again at the next
    // test.
    LOD = level;
    for (LOD_LEVEL l : {LOD_LEVEL::LOD0, LOD_LEVEL::LOD1, LOD_LEVEL::LOD2})
        if (engine::MeshRenderer* r = Renderer(l)) r->setEnabled(l == level);
}
