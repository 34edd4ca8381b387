#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"

/// An ordered gate course: only the current gate accepts the player and is drawn green; a row
/// of icons shows the progress; passing the last gate turns on the finish object.
class CheckPoints : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> checkPoints;

private:
    int counter = 0;

public:
    engine::MaterialPtr greenMaterial;
    engine::MaterialPtr RedMaterial;

private:
    bool stopUpdating = false;

public:
    engine::Ref<engine::SceneObject> levelClear;
    std::vector<engine::Ref<engine::SceneObject>> checkPointsIcons;
    engine::MaterialPtr green;
    engine::MaterialPtr orange;

    void onStart() override;

    /// Moves the course on by one gate.
    void CheckPointsEnter();
    /// Draws the current gate red (a final gate was passed).
    void ChangeColor();

    int Counter() const { return counter; }
    bool StopUpdating() const { return stopUpdating; }

private:
    void MarkGates();
    void SetGateMaterial(int gate, const engine::MaterialPtr& material);
    void ColorIcon(int icon);
};
