/*
 * Runs a consent flow against the simulated network and checks the steps it takes, the final
 * status and when the form leaves the screen. start() asks for an update, whose answer leads to
 * loadForm(); that shows the form and calls itself again after a dismissal. Since answers arrive
 * through deliverDue(), run() plays the part of the frame loop and of the user who closes the
 * form. The steps are kept as text, so a whole path can be compared at once.
 */
#include "platform/ads/ConsentForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/ConsentInformation.h"

namespace platform {
namespace {

// Drives the usual consent flow (update, load while available, show while required,
// reload after each dismissal) and writes down each step.
class ConsentFormTest : public ::testing::Test {
protected:
    void SetUp() override { network.reset(); }
    void TearDown() override { network.reset(); }

    void start() {
        ConsentInformation::update(ConsentRequestParameters{}, [this](std::optional<AdError> e) {
            if (e) return steps.push_back("update error: " + e->message());
            if (ConsentInformation::isConsentFormAvailable()) loadForm();
        });
    }
    void loadForm() {
        ConsentForm::load([this](std::shared_ptr<ConsentForm> form, std::optional<AdError> e) {
            if (e) return steps.push_back("load error: " + e->message());
            // This check ends the loop. After every dismissal the form is loaded again, and once
            // consent is no longer required the loaded form is left unshown.
            if (ConsentInformation::consentStatus() != ConsentStatus::Required) {
                return steps.push_back("not required");
            }
            steps.push_back("shown");
            form->show([this](std::optional<AdError> dismissError) {
                // A failed dismissal ends the flow here without another load.
                if (dismissError)
                    return steps.push_back("dismiss error: " + dismissError->message());
                steps.push_back("dismissed");
                loadForm();
            });
        });
    }
    void run(int boundaries) {
        for (int i = 0; i < boundaries; ++i) {
            // Closing before delivering means a form shown at one boundary is closed at the start
            // of the next round, as if the user answered at once.
            if (network.consentFormOnScreen()) network.dismissConsentForm();
            network.deliverDue();
        }
    }

    AdNetwork& network = AdNetwork::instance();
    std::vector<std::string> steps;
};

TEST_F(ConsentFormTest, FlowEndsOnEachPath) {
    using Steps = std::vector<std::string>;
    struct Case {
        const char* name;
        ConsentConfig config;
        Steps expected;
        ConsentStatus status;
    };
    ConsentConfig twice;
    // After the first dismissal consent is still required, so the form shows again; the second
    // makes the status Obtained, and the third load ends in "not required".
    twice.dismissalsUntilObtained = 2;
    ConsentConfig updateFails;
    updateFails.updateErrorText = "Network error.";
    ConsentConfig unavailable;
    // The update succeeds, but start() then skips loadForm(), so no step is written and the status
    // stays Required.
    unavailable.formAvailable = false;
    ConsentConfig loadFails;
    loadFails.loadErrorText = "Form unavailable.";
    ConsentConfig notRequired;
    // The form is still available and gets loaded, so it is the status check in loadForm() that
    // stops the flow.
    notRequired.statusAfterUpdate = ConsentStatus::NotRequired;
    ConsentConfig dismissFails;
    // The error reaches the callback, yet the status still becomes Obtained.
    dismissFails.dismissErrorText = "Internal error.";
    const Case cases[] = {
        {"required twice",
         twice,
         {"shown", "dismissed", "shown", "dismissed", "not required"},
         ConsentStatus::Obtained},
        {"update fails", updateFails, {"update error: Network error."}, ConsentStatus::Unknown},
        {"no form", unavailable, {}, ConsentStatus::Required},
        {"load fails", loadFails, {"load error: Form unavailable."}, ConsentStatus::Required},
        {"not required", notRequired, {"not required"}, ConsentStatus::NotRequired},
        {"dismiss fails",
         dismissFails,
         {"shown", "dismiss error: Internal error."},
         ConsentStatus::Obtained},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network.reset();
        steps.clear();
        network.consentConfig() = c.config;
        start();
        // Nothing may be answered inside start() itself; the first step needs a boundary.
        EXPECT_TRUE(steps.empty());
        // Twenty boundaries are more than the longest path here needs, so a flow that failed to
        // stop would show up as extra steps.
        run(20);
        EXPECT_EQ(steps, c.expected);
        EXPECT_EQ(ConsentInformation::consentStatus(), c.status);
        EXPECT_FALSE(network.consentFormOnScreen());
    }
}

TEST_F(ConsentFormTest, FormStaysUpUntilDismissedOrItsTimeRunsOut) {
    double now = 0.0;
    // The clock reads the local variable, so the test moves time by assigning to it.
    network.setClock([&] { return now; });
    start();
    // The first boundary answers the update and so requests the form; the second delivers the
    // form, which is shown.
    network.deliverDue();
    network.deliverDue();
    ASSERT_TRUE(network.consentFormOnScreen());
    for (int i = 0; i < 10; ++i) network.deliverDue();
    EXPECT_TRUE(network.consentFormOnScreen());
    EXPECT_EQ(steps, std::vector<std::string>{"shown"});

    network.consentConfig().dismissAfterSeconds = 2.0;
    // The form went up at time 0, so 2.0 reaches the limit exactly, and the next boundary both
    // closes it and reports the dismissal.
    now = 2.0;
    network.deliverDue();
    EXPECT_FALSE(network.consentFormOnScreen());
    EXPECT_EQ(steps, (std::vector<std::string>{"shown", "dismissed"}));
    // The dismissal has already asked for another form, but that load waits for a later boundary,
    // so the count is still 1.
    EXPECT_EQ(network.record().consentFormsShown, 1);
}

}  // namespace
}  // namespace platform
