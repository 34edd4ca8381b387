#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/ads/AdError.h"
#include "platform/ads/AdFormat.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/ResponseInfo.h"

namespace platform {

/// What the four full-screen formats share: can-show, show, destroy, response
/// information and the full-screen content events. A shown ad stays on screen until the
/// network closes it; each ad can be shown once.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(AdFormat format, std::string unitId, ResponseInfo responseInfo);
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    const ResponseInfo& responseInfo() const { return responseInfo_; }
    std::string toString() const;

    /// True while the ad is loaded, not yet shown, not destroyed and the network allows it.
    bool canShow() const;
    /// Releases the ad; no event of it is delivered afterwards and it leaves the screen.
    void destroy();
    bool isDestroyed() const { return destroyed_; }
    /// True from a successful show until the ad has left the screen.
    bool isOnScreen() const { return onScreen_; }

    void onOpened(std::function<void()> handler) { opened_ = std::move(handler); }
    void onClosed(std::function<void()> handler) { closed_ = std::move(handler); }
    void onFailedToOpen(std::function<void(const AdError&)> handler) {
        failedToOpen_ = std::move(handler);
    }

    /// Called by the network when the ad leaves the screen: reward first, then closed.
    void finishClose();

protected:
    /// Puts the ad on screen, or queues failed-to-open when it cannot be shown.
    /// onEarned runs just before the closed event.
    void present(std::function<void()> onEarned);

    /// Queues the answer of a load of `Ad`; the configuration is taken now.
    template <typename Ad>
    static void requestLoad(AdFormat format, const std::string& unitId,
                            std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done);

private:
    void emitFailedToOpen(const std::string& message);

    AdFormat format_;
    std::string unitId_;
    ResponseInfo responseInfo_;
    bool shown_ = false;
    bool closing_ = false;
    bool onScreen_ = false;
    bool destroyed_ = false;
    std::function<void()> opened_;
    std::function<void()> closed_;
    std::function<void(const AdError&)> failedToOpen_;
    std::function<void()> earned_;
};

template <typename Ad>
void FullScreenAd::requestLoad(
    AdFormat format, const std::string& unitId,
    std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done) {
    AdNetwork& network = AdNetwork::instance();
    ++network.mutableRecord().loads[formatIndex(format)];
    const AdFormatConfig& config = network.config(format);
    bool withAd = config.adAndError || config.fill;
    bool withError = config.adAndError || !config.fill;
    network.post(config.loadDelayFrames, [format, unitId, withAd, withError,
                                          errorText = config.errorText, done = std::move(done)] {
        std::shared_ptr<Ad> ad;
        std::optional<AdError> error;
        if (withAd) ad = std::make_shared<Ad>(unitId, AdNetwork::instance().nextResponse(format));
        if (withError) error = AdError(3, errorText);
        if (done) done(std::move(ad), std::move(error));
    });
}

}  // namespace platform
