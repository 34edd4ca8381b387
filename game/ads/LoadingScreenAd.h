#pragma once

#include "engine/core/Component.h"

/// Sits on a loading screen and schedules DelayShowAd one second after it starts.
class LoadingScreenAd : public engine::Behaviour {
public:
    void onStart() override;
    void DelayShowAd();
};
