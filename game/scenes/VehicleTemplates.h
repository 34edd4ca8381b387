#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"

/// The player's vehicles, read from a vehicle file (assets/vehicles/garage.json, written by
/// scripts/make_vehicles.py): the five garage vehicles and the two watercraft as templates in
/// the scene-file format. The file is parsed once; each template is checked once when read,
/// and a copy is then made from the parsed document whenever one is spawned.
class VehicleTemplates {
public:
    /// The garage's vehicles in their order ("Car" n is vehicle n).
    static constexpr const char* kGarage[] = {"Hatchback", "Sedan", "Pickup", "Sports", "Truck"};
    static constexpr const char* kJetSki = "JetSki";
    static constexpr const char* kBoat = "Boat";

    static std::string DefaultPath();
    /// Reads the vehicle file at `path`. A file that cannot be read or parsed, or a template
    /// missing from it, is one error line naming the file (and the template); what did load is
    /// offered.
    static VehicleTemplates Read(const std::string& path);
    /// The vehicles of an already parsed vehicle file; `label` names it in error lines.
    static VehicleTemplates FromDocument(std::shared_ptr<const nlohmann::json> document,
                                         const std::string& label);
    /// The shipped vehicle file, read on first use.
    static const VehicleTemplates& Shipped();
    /// Replaces the process's vehicle set (tests, tools).
    static void Install(VehicleTemplates set);

    const std::string& Path() const { return path_; }
    /// The garage vehicles that loaded, in garage order.
    const std::vector<engine::ObjectTemplate>& Garage() const { return garage_; }
    /// A template of the file by name, or null when it did not load.
    const engine::ObjectTemplate* Find(std::string_view name) const;
    /// The drawn parts of garage vehicle `vehicle` (1 to the number loaded) standing on the
    /// floor below `parent`: the same parts the driven car shows, without body or sound.
    void BuildDisplayModel(engine::SceneObject& parent, int vehicle) const;

private:
    std::string path_;
    std::shared_ptr<const nlohmann::json> document_;
    std::vector<engine::ObjectTemplate> garage_;
    std::vector<engine::ObjectTemplate> others_;
};

/// The garage vehicles of the shipped file (see VehicleTemplates::Garage).
std::vector<engine::ObjectTemplate> GarageVehicleTemplates();

/// The showroom model of garage vehicle `vehicle` of the shipped file; nothing for a vehicle
/// that did not load.
void BuildGarageDisplayModel(engine::SceneObject& parent, int vehicle);
