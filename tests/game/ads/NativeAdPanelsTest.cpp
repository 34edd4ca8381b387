/*
 * Runs the two native-ad panels through real scene changes, from a menu over a loading screen to a
 * level. The loading panel requests a native ad, tries the interstitial once the answer is in, and
 * lets the level activate about three seconds later; a missing service or a lost answer must not
 * stop it. Tests measure those waits in game time, which stands still while an interstitial is up.
 * The pause panel is checked separately, as it must vanish when a full-screen ad appears.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "AdsFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/NativeAdLoading.h"
#include "game/ads/NativeAdPause.h"
#include "game/state/KivLoadScreen.h"
#include "platform/ads/AdNetwork.h"

using platform::AdFormat;

namespace {

// Builds a native-ad panel with its five elements under `root`.
template <typename Panel>
Panel* buildPanel(engine::SceneObject& root, engine::Ref<engine::SceneObject>* panelOut) {
    // The elements sit on a child while the component goes on the root, so hiding the panel does
    // not deactivate the component that controls it. Tests look the elements up by these child
    // names.
    engine::SceneObject* panel = root.createChild("adNativePanel");
    auto* icon = panel->createChild("icon")->addComponent<engine::Image>();
    auto* choices = panel->createChild("adChoices")->addComponent<engine::Image>();
    auto* headline = panel->createChild("headline")->addComponent<engine::Text>();
    auto* callToAction = panel->createChild("callToAction")->addComponent<engine::Text>();
    auto* advertiser = panel->createChild("advertiser")->addComponent<engine::Text>();
    Panel* component = root.addComponent<Panel>();
    component->SetElements(panel, icon, choices, headline, callToAction, advertiser);
    // Callers that do not need the panel may pass null. The Ref lets them see when the panel has
    // gone with its scene.
    if (panelOut) *panelOut = panel;
    return component;
}

class NativeAdPanelsTest : public AdsFixture {
protected:
    NativeAdPanelsTest() {
        network.consentConfig().formAvailable = false;
        eng.scenes().setBuild({
            {"Menu", [](engine::Scene& s) { s.createObject("menu"); }},
            {"LoadScreen",
             [this](engine::Scene& s) {
                 // Runs whenever the loading screen opens, so loadingPanel is empty until then and
                 // becomes dead again once that scene is left.
                 buildPanel<NativeAdLoading>(*s.createObject("Canvas"), &loadingPanel);
             }},
            {"Level2", [](engine::Scene& s) { s.createObject("level"); }},
        });
        eng.scenes().openNow("Menu");
    }

    void loadLevel() { KivLoadScreen::Instance()->LoadLevel("Level2", "LoadScreen"); }
    bool inLevel() { return eng.scenes().activeScene().name() == "Level2"; }
    // Turns true when a request is made, not when it is answered. It is of use only while nothing
    // but the panel has asked for a native ad.
    bool nativeRequested() { return network.record().loadCount(AdFormat::Native) > 0; }

    /// Runs frames until `done` holds (checking `each` every frame); the game time then.
    double runUntil(const std::function<bool()>& done, const std::function<void()>& each = {}) {
        // The limit counts frames rather than game time, so a wait under a frozen clock still
        // ends. The condition is tested before the first frame, so one that already holds costs no
        // frame; on giving up, the test fails and -1 is returned.
        for (int frame = 0; frame < 3000; ++frame) {
            if (done()) return eng.time().time();
            eng.runFrame();
            if (each) each();
        }
        ADD_FAILURE() << "condition never held";
        return -1.0;
    }

    engine::Ref<engine::SceneObject> loadingPanel;
};

TEST_F(NativeAdPanelsTest, InterstitialReadyHidesTheNativePanelAndActivationWaitsForItsClose) {
    readyService();
    loadLevel();
    bool panelSeen = false;
    auto watchPanel = [&] {
        // Sampled every frame because the panel dies with the loading screen and could not be
        // asked afterwards; the Ref is tested first for the same reason.
        panelSeen = panelSeen || (loadingPanel && loadingPanel->activeSelf());
    };
    runUntil([&] { return network.onScreen() != nullptr; }, watchPanel);
    EXPECT_TRUE(AdsManager::instance->ShowingInterstitial);
    EXPECT_EQ(eng.time().timeScale(), 0.f);

    for (int i = 0; i < 600; ++i) {  // ten seconds of real time with the ad up
        eng.runFrame();
        watchPanel();
    }
    EXPECT_FALSE(inLevel());
    network.closeFullScreen();
    eng.runFrame();
    // Read after the frame that delivers the close. The clock stood still during the 600 frames
    // before it, so the three seconds must run in full from here; the 0.1 above them allows for a
    // few frames of delay.
    double closedAt = eng.time().time();
    double activatedAt = runUntil([&] { return inLevel(); }, watchPanel);
    EXPECT_GE(activatedAt - closedAt, 3.0);
    EXPECT_LT(activatedAt - closedAt, 3.1);
    EXPECT_FALSE(panelSeen) << "the interstitial's reset hid the panel before it was filled";
}

TEST_F(NativeAdPanelsTest, NoInterstitialShowsThePanelAndActivatesThreeSecondsAfterTheResult) {
    network.config(AdFormat::Interstitial).fill = false;
    readyService();
    loadLevel();
    runUntil([&] { return nativeRequested(); });
    double resultAt = eng.time().time();  // the answer came at the end of that frame
    EXPECT_TRUE(log.containsError("Interstitial ad is not ready yet."));
    ASSERT_TRUE(loadingPanel);
    // The answer has arrived, but the panel is filled and shown only in the following frame.
    EXPECT_FALSE(loadingPanel->activeSelf());
    eng.runFrame();
    EXPECT_TRUE(loadingPanel->activeSelf());
    auto* headline = loadingPanel->find("headline")->getComponent<engine::Text>();
    EXPECT_EQ(headline->text, "Simulated headline");
    EXPECT_TRUE(loadingPanel->find("icon")->getComponent<engine::Image>()->sprite);
    EXPECT_EQ(network.visibleBanners(), 0) << "the loading panel removes the banner";

    double activatedAt = runUntil([&] { return inLevel(); });
    EXPECT_GE(activatedAt - resultAt, 3.0);
    EXPECT_LT(activatedAt - resultAt, 3.1);
    // One registration for each of the five elements; filling the panel a second time would give
    // ten.
    EXPECT_EQ(network.record().registrations.size(), 5u) << "filled once per delivered ad";
}

TEST_F(NativeAdPanelsTest, WithoutAServiceLoadingStillFinishes) {
    loadLevel();
    runUntil([&] { return loadingPanel.alive(); });
    double startedAt = eng.time().time();
    double activatedAt = runUntil([&] { return inLevel(); });
    EXPECT_GE(activatedAt - startedAt, 3.0);
    EXPECT_LT(activatedAt - startedAt, 3.2);
    // With no service there is nobody to ask, so the panel goes straight to its wait and logs no
    // error.
    EXPECT_FALSE(nativeRequested());
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(NativeAdPanelsTest, RefusedRegistrationIsLoggedAndThePanelStillShows) {
    network.config(AdFormat::Interstitial).fill = false;
    network.config(AdFormat::Native).refusedViews = {platform::NativeAdView::Icon,
                                                     platform::NativeAdView::Advertiser};
    readyService();
    loadLevel();
    runUntil([&] { return nativeRequested(); });
    eng.runFrame();
    EXPECT_TRUE(loadingPanel->activeSelf());
    EXPECT_EQ(log.count("icon not reg"), 1);
    EXPECT_EQ(log.count("advertiser not reg"), 1);
    EXPECT_FALSE(log.contains("headline not reg"));
    // Refused views are recorded as well: the icon was turned down, yet it is the first entry.
    EXPECT_EQ(network.record().registrations[0].view, loadingPanel->find("icon"));
}

TEST_F(NativeAdPanelsTest, LoadingGoesOnWhenItsNativeResultNeverArrives) {
    network.config(AdFormat::Interstitial).fill = false;
    // The delay leaves a gap between the panel's request and its answer in which another caller
    // can replace the callback.
    network.config(AdFormat::Native).loadDelayFrames = 2;
    AdsManager* service = readyService();
    loadLevel();
    runUntil([&] { return nativeRequested(); });
    double requestedAt = eng.time().time();
    // Another request takes the service's callback before the panel's answer lands.
    int otherAnswers = 0;
    service->RequestNativeAd([&](std::shared_ptr<platform::NativeAd>) { ++otherAnswers; });
    double activatedAt = runUntil([&] { return inLevel(); });
    // The panel's answer and the second request's own answer both go to the newer callback, so the
    // panel hears nothing.
    EXPECT_EQ(otherAnswers, 2);
    EXPECT_EQ(log.count("Native ad result did not arrive; loading goes on."), 1);
    EXPECT_EQ(log.count("Interstitial ad is not ready yet."), 1);
    // Eight seconds from the request, against three from an answer that does arrive: the panel
    // first waits in vain, then logs the line above and carries on, trying the interstitial once.
    EXPECT_GE(activatedAt - requestedAt, 8.0);
    EXPECT_LT(activatedAt - requestedAt, 8.2);
}

TEST_F(NativeAdPanelsTest, TwoAnswersToThePanelRunItsLoadingOnce) {
    network.config(AdFormat::Interstitial).fill = false;
    AdsManager* service = readyService();
    service->RequestNativeAd([](std::shared_ptr<platform::NativeAd>) {});
    network.config(AdFormat::Native).loadDelayFrames = 10;  // still in flight when the panel asks
    // When the panel asks, its callback replaces this one, so the panel receives this answer and
    // later its own. The second must not start the interstitial attempt or the wait again.
    service->RequestNativeAd([](std::shared_ptr<platform::NativeAd>) {});
    loadLevel();
    // Waiting for nativeRequested would return at once here, since the test has already made
    // requests of its own.
    runUntil([&] { return inLevel(); });
    EXPECT_EQ(log.count("Interstitial ad is not ready yet."), 1);
    EXPECT_FALSE(log.contains("Native ad result did not arrive; loading goes on."));
}

TEST_F(NativeAdPanelsTest, FullScreenAdRemovesThePausePanel) {
    AdsManager* service = readyService();
    engine::Ref<engine::SceneObject> pausePanel;
    engine::Ref<NativeAdPause> pause;
    eng.instantiate(
        {"Pause",
         [&](engine::SceneObject& root) { pause = buildPanel<NativeAdPause>(root, &pausePanel); }},
        engine::Vec3(0.f), engine::Quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_FALSE(pausePanel->activeSelf());
    eng.runFrames(2);
    EXPECT_TRUE(pausePanel->activeSelf());
    EXPECT_EQ(network.visibleBanners(), 1) << "the pause panel leaves the banner alone";
    int registrations = static_cast<int>(network.record().registrations.size());
    eng.runFrames(3);
    // Once filled, the panel must not register its elements again on later frames.
    EXPECT_EQ(network.record().registrations.size(), static_cast<std::size_t>(registrations));

    service->showInterstitial();
    // The panel is hidden within the show call; the component itself goes by the end of the next
    // frame.
    EXPECT_FALSE(pausePanel->activeSelf());
    eng.runFrame();
    EXPECT_FALSE(pause) << "the component removed itself";
    EXPECT_TRUE(pausePanel) << "its object stays";
    EXPECT_FALSE(service->nativeAd);
}

TEST_F(NativeAdPanelsTest, GoneLoadingPanelNoLongerBlocksTheAppOpenAd) {
    // Without an interstitial, the loading panel is the only thing that can hold the app open ad
    // back.
    network.config(AdFormat::Interstitial).fill = false;
    readyService();
    loadLevel();
    runUntil([&] { return loadingPanel.alive(); });
    eng.setApplicationPaused(false);
    EXPECT_TRUE(network.record().shown.empty()) << "blocked while the loading panel lives";
    runUntil([&] { return inLevel(); });
    // Gives the old scene's objects a frame to go, so that the panel's instance is empty when the
    // app returns.
    eng.runFrame();
    ASSERT_FALSE(NativeAdLoading::instance);
    eng.setApplicationPaused(false);
    EXPECT_EQ(network.record().shown, std::vector<AdFormat>{AdFormat::AppOpen});
    EXPECT_TRUE(log.contains("Showing OpenAds"));
}

}  // namespace
