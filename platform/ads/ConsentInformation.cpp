/*
 * Answers consent queries from the state held by the AdNetwork singleton and queues refreshes of
 * it. An update fixes its outcome when it is called but changes the shared state only when the
 * queued answer runs, so queries made in between still see the old values.
 */
#include "platform/ads/ConsentInformation.h"

#include <utility>

#include "platform/ads/AdNetwork.h"

namespace platform {

void ConsentInformation::update(const ConsentRequestParameters&, UpdateCallback done) {
    AdNetwork& network = AdNetwork::instance();
    ++network.mutableRecord().consentUpdates;
    const ConsentConfig& config = network.consentConfig();
    network.post(config.delayFrames, [errorText = config.updateErrorText,
                                      status = config.statusAfterUpdate, done = std::move(done)] {
        AdNetwork& n = AdNetwork::instance();
        std::optional<AdError> error;
        if (!errorText.empty()) {
            error = AdError(2, errorText);
        } else {
            n.setConsentUpdated();
            // Fills in an Unknown status only; one that is already Obtained, for example, survives
            // a repeated update.
            if (n.consentStatus() == ConsentStatus::Unknown) n.setConsentStatus(status);
        }
        if (done) done(std::move(error));
    });
}

bool ConsentInformation::isConsentFormAvailable() {
    AdNetwork& network = AdNetwork::instance();
    return network.consentUpdated() && network.consentConfig().formAvailable;
}

ConsentStatus ConsentInformation::consentStatus() {
    return AdNetwork::instance().consentStatus();
}

}  // namespace platform
