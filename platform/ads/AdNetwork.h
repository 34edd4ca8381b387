#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdFormat.h"
#include "platform/ads/AdFormatConfig.h"
#include "platform/ads/AdNetworkRecord.h"
#include "platform/ads/ConsentConfig.h"
#include "platform/ads/ConsentStatus.h"
#include "platform/ads/ResponseInfo.h"

namespace platform {

class BannerView;
class ConsentForm;
class FullScreenAd;

/// The in-process ad network: per-format behaviour, the queue of pending answers and
/// events, what is on screen, and a record of every request.
///
/// Nothing answers inside the call that asked: every callback is queued and runs in
/// deliverDue(), which the engine calls once per frame at the frame boundary, on the
/// main thread. The network is single-threaded and takes no locks.
class AdNetwork {
public:
    /// The process-wide network that the ad classes talk to.
    static AdNetwork& instance();

    /// Starts the service; the completion callback runs at the next frame boundary.
    static void initialize(std::function<void()> onComplete);

    /// Back to defaults: configs, consent state, empty queue, nothing on screen, empty record.
    void reset();

    AdFormatConfig& config(AdFormat format) { return configs_[formatIndex(format)]; }
    ConsentConfig& consentConfig() { return consentConfig_; }
    /// Real-time clock in seconds used for self-closing ads; tests may replace it.
    void setClock(std::function<double()> clock);

    /// One frame boundary: closes what has been up long enough, then runs every queued
    /// callback that is due. Callbacks queued while delivering wait for a later boundary.
    void deliverDue();

    /// The user closes the full-screen ad on screen; the closed event follows at the next
    /// boundary. False when no ad is up.
    bool closeFullScreen();
    /// The user dismisses the consent form on screen. False when no form is up.
    bool dismissConsentForm();

    const AdNetworkRecord& record() const { return record_; }
    /// The full-screen ad on screen, or empty.
    std::shared_ptr<FullScreenAd> onScreen() const { return screen_; }
    bool consentFormOnScreen() const { return consentForm_ != nullptr; }
    int visibleBanners() const;
    int frameBoundaries() const { return boundaries_; }

    // Used by the ad classes of this simulator.
    void post(int delayFrames, std::function<void()> callback);
    AdNetworkRecord& mutableRecord() { return record_; }
    ResponseInfo nextResponse(AdFormat format);
    double now() const;
    bool putOnScreen(std::shared_ptr<FullScreenAd> ad);
    void takeOffScreen(const FullScreenAd* ad);
    void addBanner(std::shared_ptr<BannerView> banner);
    void removeBanner(const BannerView* banner);
    ConsentStatus consentStatus() const { return consentStatus_; }
    void setConsentStatus(ConsentStatus status) { consentStatus_ = status; }
    bool consentUpdated() const { return consentUpdated_; }
    void setConsentUpdated() { consentUpdated_ = true; }
    int consentDismissals() const { return consentDismissals_; }
    void showConsentForm(std::shared_ptr<ConsentForm> form, std::function<void()> dismiss);

private:
    AdNetwork();
    void finishDismissal(const std::function<void()>& dismiss);

    struct Pending {
        int due = 0;
        std::uint64_t sequence = 0;
        std::function<void()> callback;
    };

    std::array<AdFormatConfig, kAdFormatCount> configs_{};
    ConsentConfig consentConfig_;
    std::function<double()> clock_;
    std::vector<Pending> pending_;
    std::uint64_t nextSequence_ = 0;
    int boundaries_ = 0;
    int responses_ = 0;
    AdNetworkRecord record_;
    std::shared_ptr<FullScreenAd> screen_;
    double screenSince_ = 0.0;
    std::vector<std::shared_ptr<BannerView>> banners_;
    ConsentStatus consentStatus_ = ConsentStatus::Unknown;
    bool consentUpdated_ = false;
    int consentDismissals_ = 0;
    std::shared_ptr<ConsentForm> consentForm_;
    std::function<void()> consentDismiss_;
    double consentFormSince_ = 0.0;
};

}  // namespace platform
