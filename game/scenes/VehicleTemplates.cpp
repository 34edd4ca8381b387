/*
 * Turns the vehicle document into named templates whose build functions fill a given object from
 * the shared parsed JSON. FromDocument tries each template once and keeps those that parse; Read
 * puts file parsing in front of it. Shipped holds one set for the whole process, filled on first
 * use unless Install has put another there, and the free functions at the end go through it.
 * BuildDisplayModel builds a full vehicle in a temporary scene and copies only what is drawn.
 */
#include "game/scenes/VehicleTemplates.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneFile.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/GameComponents.h"
#include "game/util/AssetPath.h"
#include "platform/vehicle/CarController.h"

namespace {

// The one slot shared by Shipped and Install. It is empty until either fills it, and as a function
// static it is built on first use.
std::optional<VehicleTemplates>& ProcessSet() {
    static std::optional<VehicleTemplates> set;
    return set;
}

// An inactive object rules out everything below it. A bare holder counts as drawn when some
// descendant has a renderer.
bool Draws(const engine::SceneObject& o) {
    if (!o.activeSelf()) return false;
    if (o.getComponent<engine::MeshRenderer>()) return true;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (Draws(*o.child(i))) return true;
    return false;
}

// The drawn parts below `from`, copied below `to` with their local placement.
void CopyDrawnParts(const engine::SceneObject& from, engine::SceneObject& to) {
    // `from` itself is not copied, only its descendants. Holders without a renderer are copied too
    // when something below them draws, because their placement carries the parts under them.
    for (std::size_t i = 0; i < from.childCount(); ++i) {
        const engine::SceneObject& part = *from.child(i);
        if (!Draws(part)) continue;
        engine::SceneObject* copy = to.createChild(part.name());
        copy->setLocalPosition(part.localPosition());
        copy->setLocalRotation(part.localRotation());
        copy->setLocalScale(part.localScale());
        if (const auto* look = part.getComponent<engine::MeshRenderer>()) {
            auto* drawn = copy->addComponent<engine::MeshRenderer>();
            drawn->mesh = look->mesh;
            drawn->material = look->material;
        }
        CopyDrawnParts(part, *copy);
    }
}

}  // namespace

std::string VehicleTemplates::DefaultPath() {
    return AssetPath("vehicles/garage.json");
}

VehicleTemplates VehicleTemplates::Read(const std::string& path) {
    std::shared_ptr<const nlohmann::json> document = engine::SceneFile::parse(path);
    if (!document) {
        VehicleTemplates none;
        none.path_ = path;
        return none;
    }
    return FromDocument(std::move(document), path);
}

VehicleTemplates VehicleTemplates::FromDocument(std::shared_ptr<const nlohmann::json> document,
                                                const std::string& label) {
    // Done before any template is filled, so the game's own component types are registered by
    // then.
    RegisterGameComponents();
    VehicleTemplates set;
    set.path_ = label;
    set.document_ = std::move(document);
    // A null document gives an empty set that still knows its label.
    if (!set.document_) return set;
    if (!set.document_->is_object() || !set.document_->contains("templates") ||
        !set.document_->at("templates").is_object()) {
        engine::Log::error("{}: no \"templates\" naming the vehicles; no vehicle loaded", label);
        return set;
    }
    // Each template is built once here, in a scene that never opens, so its bad pieces are
    // reported once per process rather than at every spawn.
    auto take = [&set](const char* name, std::vector<engine::ObjectTemplate>& into) {
        engine::Scene check("VehicleCheck", -1);
        engine::SceneObject* root = check.createObject(name);
        if (!engine::SceneFile::fillFromTemplate(*set.document_, name, *root, set.path_).parsed)
            return;
        // The function holds its own share of the document and copies of the name and path, so a
        // template copied out of this set still builds after the set is gone.
        into.push_back({name, [document = set.document_, name = std::string(name),
                               path = set.path_](engine::SceneObject& copy) {
                            engine::SceneFile::fillFromTemplate(*document, name, copy, path,
                                                                engine::ComponentRegistry::global(),
                                                                false);
                        }});
    };
    for (const char* name : kGarage) take(name, set.garage_);
    for (const char* name : {kJetSki, kBoat}) take(name, set.others_);
    return set;
}

const VehicleTemplates& VehicleTemplates::Shipped() {
    std::optional<VehicleTemplates>& set = ProcessSet();
    // A failed read is stored as well, as an empty set, so the file is not tried again on later
    // calls.
    if (!set) set = Read(DefaultPath());
    return *set;
}

// Overwrites the set in place: references from Shipped now show the new vehicles, while pointers
// got from Find or Garage's elements are no longer valid.
void VehicleTemplates::Install(VehicleTemplates set) {
    ProcessSet() = std::move(set);
}

const engine::ObjectTemplate* VehicleTemplates::Find(std::string_view name) const {
    for (const auto* list : {&garage_, &others_})
        for (const engine::ObjectTemplate& t : *list)
            if (t.name == name) return &t;
    return nullptr;
}

// `vehicle` counts the loaded templates from 1, so 1 is garage_[0]; numbers outside the list add
// nothing to `parent`.
void VehicleTemplates::BuildDisplayModel(engine::SceneObject& parent, int vehicle) const {
    if (vehicle < 1 || vehicle > static_cast<int>(garage_.size())) return;
    const engine::ObjectTemplate& tmpl = garage_[static_cast<std::size_t>(vehicle - 1)];
    engine::Scene build("VehicleDisplay", -1);
    engine::SceneObject* car = build.createObject(tmpl.name);
    tmpl.build(*car);
    // Standing on the floor: the lowest drawn wheel touches y = 0.
    float lift = 0.f;
    if (const auto* controller = car->getComponent<platform::CarController>()) {
        float lowest = 0.f;
        // Lets the first wheel set `lowest`. Starting from 0 alone would give a wrong minimum when
        // all wheels sit above 0.
        bool any = false;
        for (const platform::CarWheel& w : controller->wheels)
            if (const engine::SceneObject* drawn = w.model.get()) {
                lowest =
                    any ? std::min(lowest, drawn->localPosition().y) : drawn->localPosition().y;
                any = true;
            }
        // With a radius of 0.35 and the lowest wheel centre at -0.1 the lift is 0.45, which puts
        // that centre at 0.35, one radius above the floor.
        if (any) lift = controller->wheelSetup.radius - lowest;
    }
    engine::SceneObject* model = parent.createChild("Model");
    model->setLocalPosition({0.f, lift, 0.f});
    CopyDrawnParts(*car, *model);
}

std::vector<engine::ObjectTemplate> GarageVehicleTemplates() {
    return VehicleTemplates::Shipped().Garage();
}

void BuildGarageDisplayModel(engine::SceneObject& parent, int vehicle) {
    VehicleTemplates::Shipped().BuildDisplayModel(parent, vehicle);
}
