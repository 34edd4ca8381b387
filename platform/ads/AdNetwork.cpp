/*
 * Simulates an ad and consent service whose time is a count of frame boundaries. Ad classes hand
 * their callbacks to post, which stamps each with the boundary it falls due at; deliverDue
 * advances the count, closes what has timed out and then runs the due callbacks. The full-screen
 * ad and the consent form on screen are held here, and either one blocks pointer presses. All of
 * this state sits in one shared instance until reset clears it.
 */
#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <fmt/format.h>

#include "engine/ui/PointerInput.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/ConsentForm.h"
#include "platform/ads/FullScreenAd.h"

namespace platform {

namespace {

// Monotonic, so a change of the system time cannot close an ad early or hold it open.
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

AdNetwork& AdNetwork::instance() {
    static AdNetwork network;
    return network;
}

AdNetwork::AdNetwork() : clock_(steadySeconds) {
    // A full-screen ad or the consent form covers the screen: no press reaches the game.
    engine::PointerInput::addBlockingOverlay([this] { return screen_ || consentForm_; });
}

void AdNetwork::initialize(std::function<void()> onComplete) {
    AdNetwork& network = instance();
    ++network.record_.initializeCalls;
    network.post(0, [done = std::move(onComplete)] {
        if (done) done();
    });
}

// Queued callbacks are dropped uncalled, so a load still waiting never answers. nextSequence_ runs
// on, since only the relative order of its values matters.
void AdNetwork::reset() {
    configs_ = {};
    consentConfig_ = {};
    clock_ = steadySeconds;
    pending_.clear();
    boundaries_ = 0;
    responses_ = 0;
    record_ = {};
    screen_.reset();
    banners_.clear();
    consentStatus_ = ConsentStatus::Unknown;
    consentUpdated_ = false;
    consentDismissals_ = 0;
    consentForm_.reset();
    consentDismiss_ = nullptr;
}

void AdNetwork::setClock(std::function<double()> clock) {
    // An empty function restores the steady clock; storing it would make now() throw.
    clock_ = clock ? std::move(clock) : std::function<double()>(steadySeconds);
}

double AdNetwork::now() const {
    return clock_();
}

// At boundary 7, a delay of 0 falls due at 8 and a delay of 2 at 10; a negative delay counts as 0.
void AdNetwork::post(int delayFrames, std::function<void()> callback) {
    // The next boundary counts as delay 0, whether or not a delivery is running now.
    pending_.push_back(
        {boundaries_ + 1 + std::max(0, delayFrames), nextSequence_++, std::move(callback)});
}

void AdNetwork::deliverDue() {
    // Advanced first, so entries posted with delay 0 since the last boundary are due now, while
    // those posted by the callbacks below fall due at the next one.
    ++boundaries_;

    if (screen_) {
        double limit = config(screen_->format()).closeAfterSeconds;
        if (limit > 0.0 && now() - screenSince_ >= limit) {
            // This copy keeps the ad alive through finishClose even if screen_ is cleared
            // meanwhile.
            std::shared_ptr<FullScreenAd> ad = screen_;
            ad->finishClose();
        }
    }
    if (consentForm_ && consentConfig_.dismissAfterSeconds > 0.0 &&
        now() - consentFormSince_ >= consentConfig_.dismissAfterSeconds) {
        // The form and its stored callback are cleared before the callback runs, so a new form
        // shown from inside it is not wiped.
        consentForm_.reset();
        finishDismissal(std::exchange(consentDismiss_, nullptr));
    }

    // Take the due entries out first: callbacks may queue more, which wait for later.
    std::vector<Pending> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [this](const Pending& p) { return p.due > boundaries_; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    // Entries due at the same boundary run in the order they were posted; std::sort is not stable,
    // so the sequence number has to break the tie.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (Pending& p : due) p.callback();
}

bool AdNetwork::closeFullScreen() {
    if (!screen_) return false;
    std::shared_ptr<FullScreenAd> ad = screen_;
    // screen_ stays set here, so presses remain blocked while the close waits in the queue.
    post(0, [ad] { ad->finishClose(); });
    return true;
}

bool AdNetwork::dismissConsentForm() {
    if (!consentForm_) return false;
    // The form leaves the screen at once; the status change and the callback follow after the
    // configured delay.
    consentForm_.reset();
    post(consentConfig_.delayFrames,
         [this, dismiss = std::exchange(consentDismiss_, nullptr)] { finishDismissal(dismiss); });
    return true;
}

// The status is settled before the callback, which can therefore read the new value. With
// dismissalsUntilObtained at 2, the first dismissal leaves Required and the second gives Obtained.
void AdNetwork::finishDismissal(const std::function<void()>& dismiss) {
    ++consentDismissals_;
    if (consentStatus_ == ConsentStatus::Required &&
        consentDismissals_ >= consentConfig_.dismissalsUntilObtained) {
        consentStatus_ = ConsentStatus::Obtained;
    }
    if (dismiss) dismiss();
}

int AdNetwork::visibleBanners() const {
    return static_cast<int>(std::count_if(banners_.begin(), banners_.end(),
                                          [](const auto& b) { return b->isVisible(); }));
}

// One counter serves all formats: an interstitial answered first gets sim-1-1, and a rewarded ad
// after it sim-2-2.
ResponseInfo AdNetwork::nextResponse(AdFormat format) {
    ++responses_;
    return ResponseInfo(fmt::format("sim-{}-{}", formatIndex(format), responses_),
                        "SimulatedAdapter");
}

// A refused ad leaves the current one, its start time and the record untouched.
bool AdNetwork::putOnScreen(std::shared_ptr<FullScreenAd> ad) {
    if (screen_) return false;
    record_.shown.push_back(ad->format());
    screen_ = std::move(ad);
    screenSince_ = now();
    return true;
}

void AdNetwork::takeOffScreen(const FullScreenAd* ad) {
    // The comparison keeps a late call for another ad from removing the one now on screen.
    if (screen_.get() == ad) screen_.reset();
}

void AdNetwork::addBanner(std::shared_ptr<BannerView> banner) {
    ++record_.bannersCreated;
    banners_.push_back(std::move(banner));
}

void AdNetwork::removeBanner(const BannerView* banner) {
    std::erase_if(banners_, [banner](const auto& b) { return b.get() == banner; });
}

void AdNetwork::showConsentForm(std::shared_ptr<ConsentForm> form, std::function<void()> dismiss) {
    ++record_.consentFormsShown;
    consentForm_ = std::move(form);
    consentDismiss_ = std::move(dismiss);
    consentFormSince_ = now();
}

}  // namespace platform
