/*
 * Loads a consent form through the network's queue and hands it back to the network to be shown.
 * The load callback gets either a form or an error, and the dismissal callback gets an error only
 * when one is configured.
 */
#include "platform/ads/ConsentForm.h"

#include <utility>

#include "platform/ads/AdNetwork.h"

namespace platform {

void ConsentForm::load(LoadCallback done) {
    AdNetwork& network = AdNetwork::instance();
    ++network.mutableRecord().consentFormLoads;
    const ConsentConfig& config = network.consentConfig();
    // The error text is copied now, so changing the config before the answer has no effect on this
    // load.
    network.post(config.delayFrames, [errorText = config.loadErrorText, done = std::move(done)] {
        std::shared_ptr<ConsentForm> form;
        std::optional<AdError> error;
        if (errorText.empty()) {
            form = std::make_shared<ConsentForm>();
            form->self_ = form;
        } else {
            error = AdError(4, errorText);
        }
        if (done) done(std::move(form), std::move(error));
    });
}

void ConsentForm::show(DismissCallback onDismissed) {
    std::shared_ptr<ConsentForm> self = self_.lock();
    if (!self) return;  // only a form that came from load() can be shown
    AdNetwork::instance().showConsentForm(std::move(self), [onDismissed = std::move(onDismissed)] {
        // Read when the dismissal is reported, so a text set while the form is up still applies.
        const std::string& errorText = AdNetwork::instance().consentConfig().dismissErrorText;
        std::optional<AdError> error;
        if (!errorText.empty()) error = AdError(5, errorText);
        if (onDismissed) onDismissed(std::move(error));
    });
}

}  // namespace platform
