#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Counts the rings below it that are still to pass.
class CheckPointsControl : public engine::Behaviour {
public:
    static engine::Ref<CheckPointsControl> instance;

private:
    int cpNum = 0;

public:
    bool airplaneLevel = false;

    void onCreate() override;
    void onStart() override;
    void CheckPointReached();

    int CpNum() const { return cpNum; }
};
