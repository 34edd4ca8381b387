#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

/// What loading a scene file made and how many pieces it left out.
struct SceneFileResult {
    /// False when the text was no scene data at all (no list of objects); nothing was made.
    bool parsed = false;
    /// Error lines logged: each names the file, the object and the field it left out.
    int errors = 0;
    std::vector<SceneObject*> roots;
};

/// Scene files: JSON listing objects (name, tag, active, transform, parent or children) and
/// on each its components by class name with their scene-set fields. References name
/// objects by path ("Canvas/MiniMap/Map") and resolve once every object of the file exists,
/// against the whole scene, so a file may point at objects a builder made before it.
class SceneFile {
public:
    /// Reads the file at `path` into `scene`; a file that cannot be read logs one error line.
    static SceneFileResult load(const std::string& path, Scene& scene,
                                const ComponentRegistry& registry = ComponentRegistry::global());
    /// Parses `text`; `label` names it in error lines.
    static SceneFileResult loadFromString(
        std::string_view text, const std::string& label, Scene& scene,
        const ComponentRegistry& registry = ComponentRegistry::global());
    /// The parsed text of the file at `path`, kept from the last read while the file is
    /// unchanged (same size and modification time) so a warm load does not parse it again.
    /// Null when the file cannot be read (`*unreadable` set) or is not JSON; logs nothing
    /// (`parse` below is the same with the error lines).
    static std::shared_ptr<const nlohmann::json> document(const std::string& path,
                                                          bool* unreadable = nullptr);
    /// The objects listed under "objects" of an already parsed document.
    static SceneFileResult loadObjects(
        const nlohmann::json& document, const std::string& label, Scene& scene,
        const ComponentRegistry& registry = ComponentRegistry::global());

    /// The parsed document of the file at `path`, the kept one while the file is unchanged;
    /// null after one error line when the file cannot be read or is not JSON.
    static std::shared_ptr<const nlohmann::json> parse(const std::string& path);
    /// Fills `root` (an object of a scene) from the template `name` of a parsed document:
    /// its tag, components, fields and children. Its references resolve below `root` first,
    /// then in the scene, so every copy points at its own parts. With `report` false the
    /// bad pieces are only counted, for a template already checked once.
    static SceneFileResult fillFromTemplate(
        const nlohmann::json& document, std::string_view name, SceneObject& root,
        const std::string& label, const ComponentRegistry& registry = ComponentRegistry::global(),
        bool report = true);

    /// The object at `path` ("Root/Child/Grandchild"), inactive ones included, or null.
    static SceneObject* find(const Scene& scene, std::string_view path);
    /// The path of `object` from its scene root.
    static std::string pathOf(const SceneObject& object);
};

}  // namespace engine
