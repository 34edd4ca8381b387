#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

/// A percentage label bound to the load slot of the tap-to-continue control.
class LoadingPercentage1 : public engine::Behaviour {
private:
    float Fill_Amount = 0.f;

public:
    engine::Ref<engine::Text> _MyText;

    void onStart() override;
    void onUpdate() override;
    float FillAmount() const { return Fill_Amount; }
};
