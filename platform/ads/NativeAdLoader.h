/*
 * Declares a loader that is set up through its Builder and can then load repeatedly. Handlers sit
 * in two lists, and an answer goes to either the loaded or the failed one. The Builder is
 * required, because build fills self_; without it load counts the request and returns with no
 * answer.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdError.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/NativeAd.h"

namespace platform {

/// Loads native ads for one unit and reports each answer to its subscribers.
class NativeAdLoader {
public:
    using LoadedHandler =
        std::function<void(NativeAdLoader& sender, const std::shared_ptr<NativeAd>& ad)>;
    using FailedHandler = std::function<void(NativeAdLoader& sender, const AdError& error)>;

    // build leaves the settings in place, so one Builder can make several separate loaders.
    class Builder {
    public:
        explicit Builder(std::string unitId) : unitId_(std::move(unitId)) {}
        Builder& forNativeAd() {
            native_ = true;
            return *this;
        }
        std::shared_ptr<NativeAdLoader> build() const;

    private:
        std::string unitId_;
        bool native_ = false;
    };

    // Public because std::make_shared has to reach it.
    NativeAdLoader(std::string unitId, bool native);
    NativeAdLoader(const NativeAdLoader&) = delete;
    NativeAdLoader& operator=(const NativeAdLoader&) = delete;

    // Handlers cannot be removed, so what they capture must stay valid as long as the loader can
    // deliver.
    void subscribeLoaded(LoadedHandler handler) { loaded_.push_back(std::move(handler)); }
    void subscribeFailed(FailedHandler handler) { failed_.push_back(std::move(handler)); }
    /// The answer comes at a frame boundary even if the caller has dropped the loader.
    void load(const AdRequest& request);

    const std::string& unitId() const { return unitId_; }

private:
    void deliver(const std::shared_ptr<NativeAd>& ad, const std::optional<AdError>& error);

    std::string unitId_;
    bool native_ = false;
    std::vector<LoadedHandler> loaded_;
    std::vector<FailedHandler> failed_;
    std::weak_ptr<NativeAdLoader> self_;
};

}  // namespace platform
