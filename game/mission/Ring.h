#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

/// One ring of a ring course: counts once when the player passes, sounds and turns invisible.
class Ring : public engine::Behaviour {
private:
    engine::Ref<engine::AudioSource> myAudio;

public:
    std::vector<engine::AudioClipPtr> clearSFX;
    engine::MaterialPtr mat;

private:
    bool done = false;
    int myNum = 0;

public:
    void onCreate() override;
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    /// Stores the ring's position among its siblings.
    void GetMyNum(int num) { myNum = num; }

    int MyNum() const { return myNum; }
    bool Done() const { return done; }
};
