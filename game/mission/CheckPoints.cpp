/*
 * Leads the player through a row of gates in list order. The index of the gate now due is kept in
 * counter; MarkGates gives that gate the green material and sets its clearCheckPoint flag, and
 * turns the others red. CheckPointsEnter moves counter and the green icon on by one, and at the
 * last gate it activates the finish object and stops further counting.
 */
#include "game/mission/CheckPoints.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/mission/Checkpoint.h"

namespace {
// An index outside the list gives null, so the gate and icon lists may differ in length.
engine::SceneObject* at(const std::vector<engine::Ref<engine::SceneObject>>& list, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(i)].get();
}
}  // namespace

void CheckPoints::onStart() {
    stopUpdating = false;
    counter = 0;
    if (engine::SceneObject* finish = levelClear.get()) finish->setActive(false);
    ColorIcon(0);
    MarkGates();
}

void CheckPoints::CheckPointsEnter() {
    engine::Log::info("CounterCall");
    if (stopUpdating) return;
    // With three gates, the third call finds counter at 2, shows the finish and leaves counter at
    // 3. An empty list never matches, as 0 is compared with -1.
    if (counter == static_cast<int>(checkPoints.size()) - 1) {
        if (engine::SceneObject* finish = levelClear.get()) finish->setActive(true);
        SetGateMaterial(counter, RedMaterial);
        stopUpdating = true;
    }
    counter += 1;
    // A shorter icon list than gates: only the icons that exist change.
    if (counter < static_cast<int>(checkPointsIcons.size())) ColorIcon(counter);
    // The counter has already moved on, so the icon of the gate just passed is one back.
    if (engine::SceneObject* passed = at(checkPointsIcons, counter - 1)) passed->setActive(false);
    if (stopUpdating) return;
    MarkGates();
}

void CheckPoints::ChangeColor() {
    SetGateMaterial(counter, RedMaterial);
}

void CheckPoints::MarkGates() {
    const engine::SceneObject* current = at(checkPoints, counter);
    for (int j = 0; j < static_cast<int>(checkPoints.size()); ++j) {
        engine::SceneObject* gate = at(checkPoints, j);
        if (!gate) continue;
        if (auto* cp = gate->getComponentInChildren<Checkpoint>(true))
            cp->clearCheckPoint = j == counter;
        SetGateMaterial(j, j == counter ? greenMaterial : RedMaterial);
        if (current) engine::Log::info("{}", current->name());
    }
}

void CheckPoints::SetGateMaterial(int gate, const engine::MaterialPtr& material) {
    engine::SceneObject* g = at(checkPoints, gate);
    if (!g) return;
    if (auto* r = g->getComponentInChildren<engine::MeshRenderer>(true)) r->material = material;
}

void CheckPoints::ColorIcon(int icon) {
    engine::SceneObject* o = at(checkPointsIcons, icon);
    if (!o) return;
    if (auto* image = o->getComponent<engine::Image>()) image->color = engine::Color::green();
}
