/*
 * Carries a full-screen ad through a single showing. present claims the network's screen and
 * queues the opened event, finishClose gives the screen back and runs the reward and closed
 * handlers directly, and destroy ends the ad at any point. The shown_, closing_ and destroyed_
 * flags are never reset, so an ad cannot be reused.
 */
#include "platform/ads/FullScreenAd.h"

#include <fmt/format.h>

namespace platform {

FullScreenAd::FullScreenAd(AdFormat format, std::string unitId, ResponseInfo responseInfo)
    : format_(format), unitId_(std::move(unitId)), responseInfo_(std::move(responseInfo)) {}

std::string FullScreenAd::toString() const {
    return fmt::format("{} ad {} for {}", formatName(format_), responseInfo_.responseId(), unitId_);
}

bool FullScreenAd::canShow() const {
    return !shown_ && !destroyed_ && AdNetwork::instance().config(format_).canShow;
}

void FullScreenAd::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    onScreen_ = false;
    AdNetwork::instance().takeOffScreen(this);
    // Handlers may own the caller's state; drop them once nothing can fire.
    opened_ = nullptr;
    closed_ = nullptr;
    failedToOpen_ = nullptr;
    earned_ = nullptr;
}

void FullScreenAd::present(std::function<void()> onEarned) {
    AdNetwork& network = AdNetwork::instance();
    const AdFormatConfig& config = network.config(format_);
    if (!canShow()) {
        // For a destroyed ad the queued failure is dropped when it runs, so showing one reports
        // nothing.
        emitFailedToOpen(shown_ ? "The ad has already been shown." : "The ad is not ready.");
        return;
    }
    if (!config.openErrorText.empty()) {
        // A configured open error uses the ad up, although it never reached the screen.
        shown_ = true;
        emitFailedToOpen(config.openErrorText);
        return;
    }
    // Losing to another ad leaves shown_ false, so this ad can be presented again later.
    if (!network.putOnScreen(shared_from_this())) {
        emitFailedToOpen("Another full-screen ad is already showing.");
        return;
    }
    shown_ = true;
    onScreen_ = true;
    earned_ = std::move(onEarned);
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    network.post(0, [self] {
        if (self->destroyed_) return;
        // Copy: the handler may destroy this ad, which clears the stored one.
        if (auto handler = self->opened_) handler();
    });
}

void FullScreenAd::finishClose() {
    // closing_ is set before the handlers run, so a second or nested call cannot grant the reward
    // twice.
    if (closing_ || destroyed_) return;
    closing_ = true;
    onScreen_ = false;
    AdNetwork::instance().takeOffScreen(this);
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    if (auto earned = earned_) earned();
    // The reward handler may have destroyed the ad, and then no closed event follows.
    if (destroyed_) return;
    if (auto handler = closed_) handler();
}

void FullScreenAd::emitFailedToOpen(const std::string& message) {
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    AdNetwork::instance().post(0, [self, message] {
        if (self->destroyed_) return;
        if (auto handler = self->failedToOpen_) handler(AdError(1, message));
    });
}

}  // namespace platform
