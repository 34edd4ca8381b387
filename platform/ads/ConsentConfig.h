#pragma once

#include <string>

#include "platform/ads/ConsentStatus.h"

namespace platform {

/// How the simulated consent service answers. Read when each request is made.
struct ConsentConfig {
    /// Non-empty: the information update fails with this text.
    std::string updateErrorText;
    /// The status a successful update settles on (while it is still unknown).
    ConsentStatus statusAfterUpdate = ConsentStatus::Required;
    bool formAvailable = true;
    /// Non-empty: loading the form fails with this text.
    std::string loadErrorText;
    /// The status stays required until the form has been dismissed this many times.
    int dismissalsUntilObtained = 1;
    /// Non-empty: each dismissal reports this error.
    std::string dismissErrorText;
    /// Frame boundaries skipped before each answer.
    int delayFrames = 0;
    /// Seconds of real time before a shown form dismisses itself; 0 waits for dismissal.
    double dismissAfterSeconds = 0.0;
};

}  // namespace platform
