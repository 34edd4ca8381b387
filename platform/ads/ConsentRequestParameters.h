#pragma once

namespace platform {

/// Options of a consent-information update.
struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

}  // namespace platform
