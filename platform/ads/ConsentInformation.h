#pragma once

#include <functional>
#include <optional>

#include "platform/ads/AdError.h"
#include "platform/ads/ConsentRequestParameters.h"
#include "platform/ads/ConsentStatus.h"

namespace platform {

/// The consent service's view of the user: updated on request, then queried.
class ConsentInformation {
public:
    using UpdateCallback = std::function<void(std::optional<AdError>)>;

    /// Refreshes the consent information; the callback receives an error or nothing.
    static void update(const ConsentRequestParameters& parameters, UpdateCallback done);
    /// False until an update has succeeded.
    static bool isConsentFormAvailable();
    static ConsentStatus consentStatus();
};

}  // namespace platform
