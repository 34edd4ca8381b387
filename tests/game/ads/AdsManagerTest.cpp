/*
 * Drives the ad service against the simulated ad network and checks what it holds, shows, logs and
 * reloads. A call on the service takes effect at once, but the network's answers (loaded, opened,
 * closed, failed) arrive only when a frame ends, so tests alternate a call, one or more frames,
 * and checks. Most start from a service past its consent step, with its startup loads answered.
 * Table tests that build a service per case must also reset the network and the singletons, since
 * both outlive a case.
 */
#include "game/ads/AdsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "platform/ads/AdNetwork.h"

using platform::AdFormat;
using platform::ConsentStatus;

namespace {

class AdsManagerTest : public AdsFixture {};

TEST_F(AdsManagerTest, KeepsTheFirstServiceAndItsAds) {
    AdsManager* first = readyService();
    ASSERT_TRUE(first->interstitialAd1);
    // The Ref reads as false once its target is destroyed, so survival can be checked without
    // touching a pointer that may dangle.
    engine::Ref<AdsManager> firstRef(first);

    AdsManager* copy = makeService("Ads copy");
    engine::Ref<AdsManager> copyRef(copy);
    // The instance is checked before any frame runs: creating the copy must not take the slot over
    // even for a moment, and the copy itself disappears only during the frames that follow.
    EXPECT_EQ(AdsManager::instance.get(), first);
    eng.runFrames(3);
    EXPECT_FALSE(copyRef) << "the copy removes itself";
    ASSERT_TRUE(firstRef);
    EXPECT_EQ(AdsManager::instance.get(), first);
    EXPECT_TRUE(first->interstitialAd1);
    EXPECT_EQ(first->object()->scene(), &eng.scenes().persistentScene());
    EXPECT_EQ(network.record().consentUpdates, 1) << "the copy ran no consent step";
    EXPECT_EQ(network.record().initializeCalls, 1);
}

// The consent step ends in one of several ways; each starts the SDK once, afterwards.
TEST_F(AdsManagerTest, ConsentStepEndsThenStartsTheSdkOnce) {
    struct Case {
        const char* name;
        std::function<void(platform::ConsentConfig&)> setup;
        // Counts how often the form appeared, not how many users' answers were obtained: with two
        // dismissals needed, the form comes back after the first one, which gives 2.
        int formsShown;
        const char* errorLine;  // nullptr: none
    };
    const Case cases[] = {
        {"not required", [](auto& c) { c.statusAfterUpdate = ConsentStatus::NotRequired; }, 0,
         nullptr},
        {"required, dismissed twice",
         [](auto& c) {
             c.statusAfterUpdate = ConsentStatus::Required;
             c.dismissalsUntilObtained = 2;
         },
         2, nullptr},
        {"no form", [](auto& c) { c.formAvailable = false; }, 0, nullptr},
        {"update error", [](auto& c) { c.updateErrorText = "offline"; }, 0,
         "Code: 2, Message: offline"},
        {"form load error", [](auto& c) { c.loadErrorText = "no form"; }, 0,
         "Code: 4, Message: no form"},
        {"dismiss error",
         [](auto& c) {
             c.statusAfterUpdate = ConsentStatus::Required;
             c.dismissErrorText = "broken";
         },
         1, "Code: 5, Message: broken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Consent settings, call counts and the singleton carry over from the previous case;
        // without these resets the next service would be taken for a copy and the counts below
        // would add up.
        network.reset();
        resetStatics();
        log.clear();
        c.setup(network.consentConfig());
        engine::Ref<AdsManager> service = makeService();
        // Twelve frames leave room for the longest case, where the form is shown, dismissed, shown
        // again and dismissed again. Dismissing before the frame runs lets that same frame deliver
        // the dismissal.
        for (int frame = 0; frame < 12; ++frame) {
            if (network.consentFormOnScreen()) {
                EXPECT_EQ(network.record().initializeCalls, 0) << "started before the form went";
                network.dismissConsentForm();
            }
            eng.runFrame();
        }
        EXPECT_EQ(network.record().consentFormsShown, c.formsShown);
        EXPECT_EQ(network.record().initializeCalls, 1);
        EXPECT_EQ(network.record().loadCount(AdFormat::Banner), 1);
        EXPECT_EQ(network.record().loadCount(AdFormat::RewardedInterstitial), 1);
        EXPECT_EQ(network.record().loadCount(AdFormat::Interstitial), 1);
        EXPECT_EQ(network.record().loadCount(AdFormat::AppOpen), 1);
        // Rewarded is the one full-screen format that startup does not load, so tests that need
        // such an ad call CreateAndLoadRewardedAd themselves.
        EXPECT_EQ(network.record().loadCount(AdFormat::Rewarded), 0);
        // Failed consent steps still reach the loads counted above; the failure costs one error
        // line and nothing else.
        EXPECT_EQ(log.errorCount(), c.errorLine ? 1 : 0);
        if (c.errorLine) {
            EXPECT_TRUE(log.containsError(c.errorLine));
        }
        eng.destroy(service->object());
        eng.runFrame();
    }
}

// Each load operation with its field, its first line and its log prefixes.
struct FormatCase {
    const char* name;
    AdFormat format;
    std::function<void(AdsManager&)> load;
    std::function<bool(const AdsManager&)> held;
    // Null where no opening line is expected, as for the rewarded format; the check is then
    // skipped.
    const char* firstLine;
    const char* failurePrefix;
    // Only the start of the line is fixed, because response text follows it; the failure line is
    // compared together with its error text instead.
    const char* successPrefix;
};

const FormatCase kFormats[] = {
    {"interstitial", AdFormat::Interstitial, [](AdsManager& s) { s.InitQuorbel(); },
     [](const AdsManager& s) { return s.interstitialAd1 != nullptr; },
     "Loading the interstitial ad.", "interstitial ad failed to load an ad with error : ",
     "Interstitial ad loaded with response : "},
    {"rewarded", AdFormat::Rewarded, [](AdsManager& s) { s.CreateAndLoadRewardedAd(); },
     [](const AdsManager& s) { return s.rewardedAd != nullptr; }, nullptr,
     "Rewarded ad failed to load an ad with error : ", "Rewarded ad loaded with response : "},
    {"rewarded interstitial", AdFormat::RewardedInterstitial,
     [](AdsManager& s) { s.CreateAndLoadRewardedInterstitial(); },
     [](const AdsManager& s) { return s.rewardedInterstitialAd != nullptr; },
     "Loading the rewarded interstitial ad.",
     "rewarded interstitial ad failed to load an ad with error : ",
     "Rewarded interstitial ad loaded with response : "},
    {"app open", AdFormat::AppOpen, [](AdsManager& s) { s.LoadOpenAd(); },
     [](const AdsManager& s) { return s.appOpenAd != nullptr; }, "Loading the app open ad.",
     "app open ad failed to load an ad with error : ", "App open ad loaded with response : "},
};

// Tells whether a captured line of the given level begins with the prefix. The level has to match
// too, so an error with the same words does not count as a success line.
bool hasLineStarting(const engine::LogCapture& log, engine::LogLevel level,
                     const std::string& prefix) {
    for (const auto& line : log.lines()) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test that does not scan the rest of the line.
        if (line.level == level && line.text.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

TEST_F(AdsManagerTest, LoadAnswerWithAnErrorIsAFailureEvenWithAnAd) {
    AdsManager* service = makeService();
    network.consentConfig().formAvailable = false;
    eng.runFrames(4);
    for (const FormatCase& f : kFormats) {
        // The second pass has the network hand over an ad together with an error. The error must
        // win: the ad is not kept and no success line appears.
        for (bool withAd : {false, true}) {
            SCOPED_TRACE(testing::Message() << f.name << (withAd ? " ad and error" : " error"));
            // Assigning an empty configuration restores the defaults, so settings from the
            // previous pass or format do not leak into this one.
            network.config(f.format) = {};
            network.config(f.format).fill = false;
            network.config(f.format).adAndError = withAd;
            network.config(f.format).errorText = "No fill.";
            log.clear();
            f.load(*service);
            if (f.firstLine) {
                EXPECT_TRUE(log.contains(f.firstLine));
            }
            eng.runFrames(3);
            // This also shows that a load gives up the ad held before it. The interstitial, for
            // example, is already held from startup, and in the second pass every format holds the
            // ad that the first pass loaded at its end; after the failed load the field must be
            // empty.
            EXPECT_FALSE(f.held(*service));
            EXPECT_TRUE(
                log.containsError(std::string(f.failurePrefix) + "Code: 3, Message: No fill."));
            EXPECT_FALSE(hasLineStarting(log, engine::LogLevel::Info, f.successPrefix));

            // Back to the defaults, under which a request is filled: a failure must not leave the
            // service unable to load again.
            network.config(f.format) = {};
            log.clear();
            f.load(*service);
            eng.runFrame();
            EXPECT_TRUE(f.held(*service)) << "the next load brings an ad";
            EXPECT_TRUE(hasLineStarting(log, engine::LogLevel::Info, f.successPrefix));
        }
    }
}

TEST_F(AdsManagerTest, InterstitialNotReadyChangesNothing) {
    // Set before the service exists, because the interstitial is requested during the startup
    // frames inside readyService.
    network.config(AdFormat::Interstitial).fill = false;
    AdsManager* service = readyService();
    eng.time().setTimeScale(1.f);
    ASSERT_EQ(network.visibleBanners(), 1);
    log.clear();
    service->showInterstitial();
    // The count has to be taken before showInterstitialFakeReward is called, so that it covers the
    // lines of showInterstitial alone.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "null");
    EXPECT_TRUE(log.containsError("Interstitial ad is not ready yet."));
    EXPECT_FALSE(service->showInterstitialFakeReward());
    EXPECT_FALSE(service->ShowingInterstitial);
    EXPECT_EQ(eng.time().timeScale(), 1.f);
    EXPECT_EQ(network.visibleBanners(), 1);
    EXPECT_TRUE(network.record().shown.empty());
}

TEST_F(AdsManagerTest, InterstitialFreezesTimeUntilItCloses) {
    // The game may be paused (tiny time scale) when the interstitial is shown.
    for (float before : {1.f, 1e-7f}) {
        SCOPED_TRACE(before);
        network.reset();
        resetStatics();
        // With no form to show, the consent step ends without anyone dismissing one. It is set
        // again here because the reset above clears the network's configuration.
        network.consentConfig().formAvailable = false;
        AdsManager* service = readyService();
        eng.time().setTimeScale(before);
        ASSERT_EQ(network.visibleBanners(), 1);
        service->showInterstitial();
        EXPECT_TRUE(service->ShowingInterstitial);
        // Checked with no frame in between: the freeze, the flag and the banner's removal belong
        // to the show call itself and do not wait for the network's opened callback.
        EXPECT_EQ(eng.time().timeScale(), 0.f);
        EXPECT_EQ(network.visibleBanners(), 0) << "banner hidden and destroyed";
        eng.runFrames(10);
        EXPECT_EQ(eng.time().timeScale(), 0.f) << "stays frozen while on screen";
        EXPECT_TRUE(service->ShowingInterstitial);

        log.clear();
        network.closeFullScreen();
        // This frame delivers the close. Its handler drops the shown ad and requests another,
        // whose answer can land only at the end of the next frame, so the field is empty now and
        // filled one frame later.
        eng.runFrame();
        EXPECT_EQ(eng.time().timeScale(), 1.f);
        EXPECT_FALSE(service->ShowingInterstitial);
        EXPECT_TRUE(log.contains("Interstitial ad full screen content closed."));
        EXPECT_TRUE(log.contains("Loading the interstitial ad."));
        EXPECT_FALSE(service->interstitialAd1) << "the shown ad was destroyed";
        eng.runFrame();
        EXPECT_TRUE(service->interstitialAd1) << "the next one is loaded";
        // One load at startup and one after the close.
        EXPECT_EQ(network.record().loadCount(AdFormat::Interstitial), 2);
        eng.destroy(service->object());
        eng.runFrame();
    }
}

TEST_F(AdsManagerTest, LoadWhileItsAdIsOnScreenWaitsUntilItCloses) {
    struct Case {
        const char* name;
        AdFormat format;
        std::function<void(AdsManager&)> show;
        const char* closedLine;
    };
    const Case cases[] = {
        {"interstitial", AdFormat::Interstitial, [](AdsManager& s) { s.showInterstitial(); },
         "Interstitial ad full screen content closed."},
        {"rewarded", AdFormat::Rewarded, [](AdsManager& s) { s.watchRewarded(); },
         "Rewarded Ad full screen content closed."},
        {"rewarded interstitial", AdFormat::RewardedInterstitial,
         [](AdsManager& s) { s.ShowRewardedInterstitialAd(); },
         "Rewarded interstitial ad full screen content closed."},
        {"app open", AdFormat::AppOpen, [](AdsManager& s) { s.ShowAppOpenAd(); },
         "App open ad full screen content closed."},
    };
    network.consentConfig().formAvailable = false;
    AdsManager* service = readyService();
    // Startup leaves the rewarded format unloaded, and without an ad the rewarded case would have
    // nothing to put on screen.
    service->CreateAndLoadRewardedAd();
    eng.runFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng.time().setTimeScale(1.f);
        c.show(*service);
        eng.runFrame();
        ASSERT_TRUE(network.onScreen());
        // Compared by difference, because all cases share one service and the repeated InitQuorbel
        // and rewarded calls raise the counts of formats that are not on screen. For the first
        // case the interstitial count is 1 before, still 1 while the ad is up, and 2 after the
        // close.
        const int loadsBefore = network.record().loadCount(c.format);
        // A second start of the SDK's loads (a binding calling InitQuorbel again) and a
        // direct reload of the format while its ad is up.
        service->InitQuorbel();
        service->CreateAndLoadRewardedAd();
        // Long enough for a wrongly started load to answer and replace the shown ad, and for
        // reloads of the other formats to land before their own cases.
        eng.runFrames(30);
        ASSERT_TRUE(network.onScreen()) << "the shown ad was not destroyed";
        EXPECT_EQ(network.record().loadCount(c.format), loadsBefore);

        log.clear();
        network.closeFullScreen();
        // The first frame delivers the close and starts the reload; the second delivers the new
        // ad.
        eng.runFrames(2);
        EXPECT_TRUE(log.contains(c.closedLine));
        EXPECT_FALSE(service->ShowingInterstitial);
        EXPECT_EQ(eng.time().timeScale(), 1.f);
        EXPECT_EQ(network.record().loadCount(c.format), loadsBefore + 1)
            << "the close handler loads the next one";
    }
}

TEST_F(AdsManagerTest, FailedToOpenReleasesTheFlagAndReloads) {
    struct Case {
        const char* name;
        AdFormat format;
        std::function<void(AdsManager&)> show;
        const char* errorPrefix;
        // The interstitial's failure handler sets the scale to 1 as its close handler does, while
        // the two rewarded formats never touch it. Starting from 0.5 makes the difference visible;
        // starting from 1 would hide it.
        float timeScaleAfter;
    };
    const Case cases[] = {
        {"interstitial", AdFormat::Interstitial, [](AdsManager& s) { s.showInterstitial(); },
         "Interstitial ad failed to open full screen content with error : ", 1.f},
        {"rewarded", AdFormat::Rewarded, [](AdsManager& s) { s.watchRewarded(); },
         "Rewarded ad failed to open full screen content with error : ", 0.5f},
        {"rewarded interstitial", AdFormat::RewardedInterstitial,
         [](AdsManager& s) { s.ShowRewardedInterstitialAd(); },
         "Rewarded interstitial ad failed to open full screen content with error : ", 0.5f},
    };
    network.consentConfig().formAvailable = false;
    AdsManager* service = readyService();
    service->CreateAndLoadRewardedAd();
    eng.runFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network.config(c.format).openErrorText = "Internal error.";
        eng.time().setTimeScale(0.5f);
        int loadsBefore = network.record().loadCount(c.format);
        log.clear();
        c.show(*service);
        // The flag is raised for these formats as soon as they are shown, even though this one
        // will fail, because the failure is reported only at the end of the frame. Were it left
        // raised, returning to the foreground would no longer show the app open ad.
        EXPECT_TRUE(service->ShowingInterstitial);
        eng.runFrame();
        EXPECT_FALSE(service->ShowingInterstitial);
        EXPECT_TRUE(
            log.containsError(std::string(c.errorPrefix) + "Code: 1, Message: Internal error."));
        EXPECT_EQ(network.record().loadCount(c.format), loadsBefore + 1);
        EXPECT_EQ(eng.time().timeScale(), c.timeScaleAfter);
        network.config(c.format).openErrorText.clear();
        // Lets the reload's answer arrive after the open error has been cleared.
        eng.runFrame();
    }
}

TEST_F(AdsManagerTest, RewardedFormatsGrantNothingAndReloadOnClose) {
    network.consentConfig().formAvailable = false;
    AdsManager* service = readyService();
    service->watchRewarded();
    EXPECT_TRUE(network.record().shown.empty()) << "no rewarded ad loaded yet: silent no-op";
    EXPECT_FALSE(service->ShowingInterstitial);
    service->CreateAndLoadRewardedAd();
    eng.runFrame();

    eng.time().setTimeScale(1.f);
    service->watchRewarded();
    EXPECT_TRUE(service->ShowingInterstitial);
    eng.runFrame();
    network.closeFullScreen();
    eng.runFrame();
    EXPECT_FALSE(service->ShowingInterstitial);
    EXPECT_TRUE(log.contains("Rewarded Ad full screen content closed."));
    // The explicit load above and the one made by the close handler.
    EXPECT_EQ(network.record().loadCount(AdFormat::Rewarded), 2);
    EXPECT_EQ(eng.time().timeScale(), 1.f);

    service->ShowRewardedInterstitialAd();
    eng.runFrame();
    network.closeFullScreen();
    eng.runFrame();
    EXPECT_TRUE(log.contains("Rewarded interstitial ad full screen content closed."));
    EXPECT_EQ(network.record().shown,
              (std::vector<AdFormat>{AdFormat::Rewarded, AdFormat::RewardedInterstitial}));
}

TEST_F(AdsManagerTest, ReturningToTheForegroundShowsTheAppOpenAdOnlyWhenFree) {
    struct Case {
        const char* name;
        bool showingInterstitial;
        bool loadingPanel;
        bool adHeld;
        bool canShow;
        // Whether an ad really went on screen, kept apart from the log line below: a refusing ad
        // is announced with "Showing OpenAds" and then reported as not ready, so the line appears
        // and nothing is shown.
        bool shown;
        bool showingOpenAdsLine;
    };
    const Case cases[] = {
        {"free", false, false, true, true, true, true},
        {"full-screen ad up", true, false, true, true, false, false},
        {"loading panel alive", false, true, true, true, false, false},
        {"no ad held", false, false, false, true, false, false},
        {"ad refuses to show", false, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network.reset();
        resetStatics();
        network.consentConfig().formAvailable = false;
        network.config(AdFormat::AppOpen).fill = c.adHeld;
        AdsManager* service = readyService();
        // Raising the flag by hand imitates a full-screen ad without showing one, so the record of
        // shown ads stays empty unless the app open ad itself appears.
        service->ShowingInterstitial = c.showingInterstitial;
        engine::SceneObject* panelObject = nullptr;
        if (c.loadingPanel) {
            panelObject = eng.createObject("loading panel");
            panelObject->addComponent<NativeAdLoading>();
        }
        // Changed after the ad has loaded, so the refusal concerns an ad that is already held
        // rather than one that failed to load.
        network.config(AdFormat::AppOpen).canShow = c.canShow;
        log.clear();

        eng.setApplicationPaused(true);
        EXPECT_TRUE(network.record().shown.empty()) << "going to the background shows nothing";
        eng.setApplicationPaused(false);
        // The show happens inside the return to the foreground; no frame is needed first.
        EXPECT_EQ(!network.record().shown.empty(), c.shown);
        EXPECT_EQ(log.contains("Showing OpenAds"), c.showingOpenAdsLine);
        // Having no ad is silent on this path; the error is logged only when an ad is held but
        // cannot be shown.
        EXPECT_EQ(log.containsError("App open ad is not ready yet."), c.adHeld && !c.canShow);
        if (c.shown) {
            eng.runFrame();
            EXPECT_TRUE(log.contains("App open ad full screen content opened."));
            // Unlike the other full-screen formats, the app open ad leaves this flag down while it
            // is on screen.
            EXPECT_FALSE(service->ShowingInterstitial);
            network.closeFullScreen();
            eng.runFrame();
            EXPECT_TRUE(log.contains("App open ad full screen content closed."));
            EXPECT_EQ(network.record().loadCount(AdFormat::AppOpen), 2);
        }
        // A panel left alive would go on blocking the app open ad, so it is destroyed with the
        // service before the next case.
        if (panelObject) eng.destroy(panelObject);
        eng.destroy(service->object());
        eng.runFrame();
    }
}

TEST_F(AdsManagerTest, TwoNativeRequestsInFlightAnswerTheLaterCallback) {
    network.consentConfig().formAvailable = false;
    AdsManager* service = readyService();
    std::vector<std::string> first, second;
    service->RequestNativeAd(
        [&](std::shared_ptr<platform::NativeAd> ad) { first.push_back(ad ? "ad" : "nothing"); });
    // Changed between the two requests: the outcome is settled when a request is made, so the
    // first still brings an ad and only the second fails.
    network.config(AdFormat::Native).fill = false;
    service->RequestNativeAd(
        [&](std::shared_ptr<platform::NativeAd> ad) { second.push_back(ad ? "ad" : "nothing"); });
    eng.runFrame();
    EXPECT_TRUE(first.empty());
    // The service keeps a single callback and the second request replaces it. Both answers
    // therefore go to the later caller, in request order, with a null ad standing for the failure.
    EXPECT_EQ(second, (std::vector<std::string>{"ad", "nothing"}));
    EXPECT_TRUE(service->nativeAd) << "a failure keeps the earlier native ad";
    EXPECT_TRUE(log.contains("Native ad loaded."));
    EXPECT_TRUE(log.contains("Native ad failed to load: No fill."));
    EXPECT_EQ(log.errorCount(), 0) << "a failed native load is not an error line";
}

TEST_F(AdsManagerTest, BannerRequestsKeepOneBannerAndDestroyWithoutOneIsHarmless) {
    network.consentConfig().formAvailable = false;
    AdsManager* service = readyService();
    // The first call removes the banner from startup; the second finds none and must do nothing.
    service->DestroyBannerTop();
    service->DestroyBannerTop();
    EXPECT_EQ(network.visibleBanners(), 0);
    service->RequestBannerTop();
    service->RequestBannerTop();
    eng.runFrame();
    EXPECT_EQ(network.visibleBanners(), 1);
}

TEST_F(AdsManagerTest, AnswersArrivingAfterTheServiceIsGoneAreDropped) {
    network.consentConfig().formAvailable = false;
    AdsManager* service = readyService();
    service->RequestNativeAd([](std::shared_ptr<platform::NativeAd>) {});
    service->LoadOpenAd();
    service->showInterstitial();
    // Three answers are now pending: the native ad, the app open ad and the close. The service is
    // destroyed before a frame can deliver them, so a handler that still used it would touch a
    // destroyed object.
    network.closeFullScreen();
    eng.destroy(service->object());
    eng.runFrames(2);
    EXPECT_FALSE(AdsManager::instance);
    EXPECT_EQ(network.onScreen(), nullptr);
}

}  // namespace
