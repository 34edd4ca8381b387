/*
 * Polls the garage's current vehicle and rewrites the label in capitals when the number changes.
 */
#include "game/frontend/VehicleCaption.h"

#include <cctype>

void VehicleCaption::onUpdate() {
    MainMenuManager* m = menu.get();
    engine::Text* text = label.get();
    if (!m || !text) return;
    const int car = m->CurrentCar();
    if (car == shown_) return;
    shown_ = car;
    // With three names, car 3 takes names[2], while car 4 has no entry and reads "VEHICLE 4".
    std::string name = car >= 1 && car <= static_cast<int>(names.size())
                           ? names[static_cast<std::size_t>(car - 1)]
                           : "VEHICLE " + std::to_string(car);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text->text = name;
}
