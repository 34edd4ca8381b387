#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/GarageBuild.h"
#include "game/tools/Replay.h"
#include "game/tools/ScenarioRunner.h"
#include "platform/ads/AdNetwork.h"

namespace testsupport {

/// Records `script` played from `scene` of the garage build with vehicle 1 chosen, and
/// returns the replay with the car's final pose.
inline std::pair<Replay, std::string> RecordScript(const std::string& scene,
                                                   const std::string& script) {
    // As a fresh process, which is how a replay starts the ad network.
    platform::AdNetwork::instance().reset();
    engine::LogCapture log;
    engine::Engine eng;
    std::ostringstream out;
    ScenarioRunner runner(eng, out);
    eng.scenes().setBuild(GarageBuild());
    InstallGameServices(eng, AdPlayback::SelfClosing);
    eng.preferences().setInt("Car", 1);
    Replay::Recorder recorder(eng, scene, GarageBuild());
    eng.scenes().openNow(scene);
    eng.runFrame();
    ScenarioScript parsed = ScenarioRunner::Parse(script);
    EXPECT_FALSE(parsed.error);
    auto failure = runner.Run(parsed.steps);
    EXPECT_FALSE(failure) << failure->message;
    return {recorder.replay(), Replay::FinalPose(eng)};
}

}  // namespace testsupport
