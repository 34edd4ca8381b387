/*
 * Steps one label through a list of stored mission numbers, running a frame after each, and
 * compares the text it shows.
 */
#include "game/mission/MissionObjectiveText.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/state/PrefKeys.h"

TEST(MissionObjectiveTextTest, FollowsTheChosenMissionEveryFrame) {
    engine::Engine eng;
    engine::SceneObject* o = eng.createObject("Objective");
    auto* label = o->addComponent<engine::Text>();
    label->text = "set by the scene";
    o->addComponent<MissionObjectiveText>();
    // The order matters. 30 comes first over the scene's text and again last after 29, and both
    // times the label keeps what it had, so a number without a text writes nothing.
    for (auto [mission, text] :
         {std::pair{30, "set by the scene"}, std::pair{-1, "set by the scene"},
          std::pair{0, "Mission zero Objective"}, std::pair{5, "Mission five Objective"},
          std::pair{11, "Mission eleven Objective"}, std::pair{17, "Mission twelve Objective"},
          std::pair{29, "Mission twelve Objective"}, std::pair{30, "Mission twelve Objective"}}) {
        eng.preferences().setInt(PrefKeys::MissionSelected, mission);
        eng.runFrame();
        EXPECT_EQ(label->text, text) << mission;
    }
}
