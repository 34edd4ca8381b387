/*
 * Holds the one settings object, built on first use and shared by reference.
 */
#include "platform/vehicle/VehicleSettings.h"

namespace platform {

VehicleSettings& VehicleSettings::instance() {
    static VehicleSettings settings;
    return settings;
}

}  // namespace platform
