/*
 * Steps a private Engine frame by frame to check how KivLoadScreen moves from one scene to another
 * through a loading scene, reading the active scene, Progress and CurrentOperation between frames.
 * A single load only starts inside the call: the loading scene appears a frame later, the target
 * is prepared in slices behind it, and it opens once ActivateScene has been called. The order of
 * calls matters, because starting a load drops earlier listeners and requests, and several tests
 * place a call just before or after that point. Additive loads have listeners of their own and
 * open without a request.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/KivLoadScreen.h"

namespace {

using engine::Engine;

// A build with a menu, two loading scenes and targets whose preparation takes a known number
// of slices, so each frame's background progress is exact.
class KivLoadScreenTest : public ::testing::Test {
protected:
    // The slice counts fix the progress values. Preparation fills the range up to 0.9, so Target
    // gains 0.9 / 90 = 0.01 a slice and passes through 0.45 and 0.89, while Quick goes 0.45, 0.9
    // and is ready after two.
    void SetUp() override {
        eng.scenes().setBuild({
            {"MainMenu", nullptr, 1},
            {"LoadScreen", nullptr, 1},
            {"OtherLoad", nullptr, 1},
            {"Target", [](engine::Scene& s) { s.createObject("TargetRoot"); }, 90},
            {"Quick", nullptr, 2},
        });
        eng.scenes().openNow("MainMenu");
        loader = KivLoadScreen::Instance();
    }

    std::string active() { return eng.scenes().activeScene().name(); }

    // Declared before eng, so it is already capturing when the engine starts and is destroyed
    // after it.
    engine::LogCapture log;
    Engine eng;
    KivLoadScreen* loader = nullptr;
};

TEST_F(KivLoadScreenTest, InstanceIsOneHiddenLoaderThatSurvivesLoads) {
    EXPECT_EQ(loader, KivLoadScreen::Instance());
    engine::SceneObject* holder = loader->object();
    EXPECT_EQ(holder->name(), "_KivLoadScreen");
    EXPECT_TRUE(holder->hiddenInHierarchy());
    eng.scenes().loadScene("Quick");
    eng.runFrames(2);
    EXPECT_EQ(active(), "Quick");
    EXPECT_EQ(KivLoadScreen::Instance(), loader);

    // Destroying the holder takes the loader with it, so the old pointer must not be used from
    // here on. Instance has to come up with a working loader again.
    eng.destroy(holder);
    eng.runFrame();
    KivLoadScreen* fresh = KivLoadScreen::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->object()->name(), "_KivLoadScreen");
}

TEST_F(KivLoadScreenTest, ShowsLoadingSceneThenHoldsTargetAtFullProgress) {
    int waitingCalls = 0;
    loader->AddOnStartWaitingEventToActivateScene([&] { ++waitingCalls; });  // dropped at start
    loader->LoadLevel("Target", false, "LoadScreen");
    EXPECT_EQ(loader->Progress, 0);
    eng.runFrame();
    EXPECT_EQ(active(), "LoadScreen");
    loader->AddOnStartWaitingEventToActivateScene([&] { ++waitingCalls; });

    std::vector<int> seen;
    // 200 frames cover the 90 slices and many more of waiting, so the last value seen shows a
    // steady hold at 100.
    for (int i = 0; i < 200; ++i) {
        eng.runFrame();
        seen.push_back(loader->Progress);
    }
    // Background progress 0.45 shows 50, 0.89 shows 99, 0.9 shows 100.
    EXPECT_NE(std::find(seen.begin(), seen.end(), 50), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), 99), seen.end());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
    EXPECT_EQ(active(), "LoadScreen") << "without an activation request the target waits forever";
    // Two listeners were added, but only the one added after LoadLevel may count. A 2 here would
    // mean that the start no longer drops the earlier list.
    EXPECT_EQ(waitingCalls, 1);
}

TEST_F(KivLoadScreenTest, EarlyActivationRequestActivatesWhenTargetIsReady) {
    loader->LoadLevel("Target", "LoadScreen");
    eng.runFrames(5);
    ASSERT_NE(loader->CurrentOperation(), nullptr);
    ASSERT_LT(loader->CurrentOperation()->progress(), 0.9f);
    // The target is only a few slices in, far from 0.9, so the loader has to remember this request
    // until the target is ready.
    loader->ActivateScene();

    bool calledBeforeSwap = false;
    loader->AddOnStartWaitingEventToActivateScene(
        [&] { calledBeforeSwap = active() == "LoadScreen"; });
    int frames = 0;
    while (active() != "Target" && frames < 200) {
        eng.runFrame();
        ++frames;
        // If the listener had run in a frame that still ended in the loading scene, the flag would
        // already be set here.
        if (active() != "Target") {
            EXPECT_FALSE(calledBeforeSwap) << "the swap follows the listeners in the same frame";
        }
    }
    EXPECT_EQ(active(), "Target");
    EXPECT_TRUE(calledBeforeSwap);
    EXPECT_EQ(loader->Progress, 100);
    eng.runFrame();
    EXPECT_EQ(loader->CurrentOperation(), nullptr)
        << "the routine ends once the target replaced the loading scene";
}

TEST_F(KivLoadScreenTest, ActivationRequestInTheFirstFramesIsLost) {
    // Between frames counts as the next frame before its routines: 0 and 1 cover the call
    // frame and the two after it, up to the step that clears the request.
    for (int lateBy = 0; lateBy < 2; ++lateBy) {
        loader->LoadLevel("Quick", "LoadScreen");
        for (int i = 0; i < lateBy; ++i) eng.runFrame();
        loader->ActivateScene();
        eng.runFrames(20);
        EXPECT_EQ(active(), "LoadScreen") << "request made " << lateBy << " frames after the call";
        loader->ActivateScene();
        eng.runFrames(3);
        EXPECT_EQ(active(), "Quick") << "a fresh request releases it";
    }
}

TEST_F(KivLoadScreenTest, SecondLoadAbandonsTheWaitingTarget) {
    loader->LoadLevel("Quick", "LoadScreen");
    eng.runFrames(10);
    ASSERT_EQ(loader->Progress, 100);
    // Quick is fully prepared and only lacks its request. The request made after this load must
    // open Target, not the leftover Quick.
    loader->LoadLevel("Target", "OtherLoad");
    EXPECT_EQ(loader->Progress, 0);
    eng.runFrame();
    EXPECT_EQ(active(), "OtherLoad");
    loader->ActivateScene();  // lost: the new load clears it
    eng.runFrames(150);
    EXPECT_EQ(active(), "OtherLoad");
    loader->ActivateScene();
    eng.runFrames(3);
    EXPECT_EQ(active(), "Target");
    EXPECT_NE(eng.findObject("TargetRoot"), nullptr);
}

TEST_F(KivLoadScreenTest, MissingOrUnknownTargetLogsOnceAndGoesToTheMainMenu) {
    for (const std::string name : {"", "Level30"}) {
        log.clear();
        // Starting each round in Quick makes the later arrival in MainMenu a real change, as the
        // fixture and the round before both leave MainMenu active.
        eng.scenes().openNow("Quick");
        loader->LoadLevel(name, "LoadScreen");
        eng.runFrame();
        EXPECT_EQ(active(), "LoadScreen");
        eng.runFrames(10);
        EXPECT_EQ(active(), "MainMenu") << "target '" << name << "'";
        ASSERT_EQ(log.errorCount(), 1) << "target '" << name << "'";
        if (!name.empty()) {
            EXPECT_NE(log.lines().back().text.find(name), std::string::npos);
        }
        EXPECT_EQ(loader->CurrentOperation(), nullptr);
    }
}

TEST_F(KivLoadScreenTest, WaitingListenerThatStartsANewLoadAbandonsTheOldOneSafely) {
    // The activation request is already pending when the listener replaces the load, so the
    // old routine would go on to release a target it no longer holds.
    for (bool additive : {false, true}) {
        SCOPED_TRACE(additive ? "additive" : "single");
        eng.scenes().openNow("MainMenu");
        loader->LoadLevel("Target", "LoadScreen");
        eng.runFrames(5);
        loader->ActivateScene();
        int calls = 0;
        // Runs in the frame in which Target becomes ready, which falls inside the 120 frames below
        // because Target needs 90 slices.
        loader->AddOnStartWaitingEventToActivateScene([&] {
            ++calls;
            if (additive)
                loader->LoadLevelAddictive("Quick");
            else
                loader->LoadLevel("Quick", "OtherLoad");
        });
        eng.runFrames(120);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(eng.findObject("TargetRoot"), nullptr) << "the abandoned target never opens";
        if (additive) {
            EXPECT_EQ(active(), "LoadScreen");
            EXPECT_EQ(eng.scenes().openScenes().size(), 2u);
        } else {
            EXPECT_EQ(active(), "OtherLoad") << "the new load waits for its own request";
            loader->ActivateScene();
            eng.runFrames(3);
            EXPECT_EQ(active(), "Quick");
        }
        EXPECT_EQ(log.errorCount(), 0);
    }
}

TEST_F(KivLoadScreenTest, AdditiveLoadCallsItsListenersAndKeepsOpenScenes) {
    std::vector<std::string> events;
    loader->AddOnStartLoadEventAddictive([&] { events.push_back("start"); });
    // Recording the active scene shows that Quick is added without taking over: the entry reads
    // end:MainMenu.
    loader->AddOnEndLoadEventAddictive([&] { events.push_back("end:" + active()); });
    loader->LoadLevelAddictive("Quick");
    // Start listeners run inside the call itself, before any frame has passed.
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        eng.runFrame();
        seen.push_back(loader->Progress);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end:MainMenu"}));
    EXPECT_EQ(eng.scenes().openScenes().size(), 2u);
    // Two slices: 0.45 then 0.9, shown without the division by 0.9.
    EXPECT_NE(std::find(seen.begin(), seen.end(), 45), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), 90), seen.end());

    // Both additive lists were dropped at the end.
    loader->LoadLevelAddictive("Quick");
    eng.runFrames(6);
    // Had the lists survived, the second load would have brought the count to 4.
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
