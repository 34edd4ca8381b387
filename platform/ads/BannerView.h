#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdRequest.h"

namespace platform {

struct AdSize {
    int width = 320;
    int height = 50;

    /// The standard banner, 320 by 50.
    static constexpr AdSize standardBanner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

/// A banner strip at an edge of the screen. It appears when its load fills, unless it
/// has been hidden; the network keeps it until it is destroyed.
class BannerView {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    static std::shared_ptr<BannerView> create(std::string unitId, AdSize size, AdPosition position);

    void load(const AdRequest& request);
    void hide();
    void destroy();

    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool isLoaded() const { return loaded_; }
    bool isVisible() const { return loaded_ && !hidden_ && !destroyed_; }
    bool isDestroyed() const { return destroyed_; }

private:
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    std::weak_ptr<BannerView> self_;
};

}  // namespace platform
