#pragma once

#include <string>
#include <vector>

#include "platform/ads/NativeAdView.h"

namespace platform {

/// How the simulated network answers for one ad format. Values are read when the
/// operation they govern runs, so a test may change them between a load and a show.
struct AdFormatConfig {
    /// True: a load answers with an ad. False: it answers with an error carrying errorText.
    bool fill = true;
    std::string errorText = "No fill.";
    /// A load answers with an ad and an error together (fill is then ignored).
    bool adAndError = false;
    /// Frame boundaries skipped before the answer; 0 answers at the end of the current frame.
    int loadDelayFrames = 0;
    /// What can-show reports for a loaded full-screen ad that has not been shown yet.
    bool canShow = true;
    /// Non-empty: showing fails to open, with this text as the error.
    std::string openErrorText;
    /// Seconds of real time a full-screen ad stays up before it closes by itself;
    /// 0 keeps it on screen until the close is requested.
    double closeAfterSeconds = 0.0;
    /// Native ads: whether view registrations are accepted, and views refused regardless.
    bool acceptRegistration = true;
    std::vector<NativeAdView> refusedViews;
    /// Native ads: the content a loaded ad carries.
    std::string headline = "Simulated headline";
    std::string callToAction = "Install";
    std::string advertiser = "Simulated advertiser";
};

}  // namespace platform
