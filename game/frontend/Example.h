#pragma once

#include "engine/core/Component.h"

/// Two ways into the large map "BigScene": through "LoadScreen", or through
/// "LoadScreenPressToContinue" where a key press releases it.
class Example : public engine::Behaviour {
public:
    void Loadlevel();
    void Loadlevel2();
};
