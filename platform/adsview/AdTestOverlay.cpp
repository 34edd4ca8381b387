#include "platform/adsview/AdTestOverlay.h"

#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/FullScreenAd.h"

namespace platform {

namespace {

constexpr engine::Vec2 kBannerSize{320.f, 50.f};
constexpr float kCloseSize = 56.f;

engine::GuiRect CloseControl(engine::Vec2 screen) {
    return {screen.x - kCloseSize - 16.f, 16.f, kCloseSize, kCloseSize};
}

engine::GuiRect ConsentClose(engine::Vec2 screen) {
    return {screen.x * 0.5f - 100.f, screen.y * 0.5f + 40.f, 200.f, 56.f};
}

void Box(std::vector<engine::GuiCommand>& out, engine::GuiRect r, engine::Color color,
         std::string text = {}) {
    engine::GuiCommand c;
    c.kind = engine::GuiCommand::Kind::Box;
    c.rect = c.screenRect = r;
    c.style.color = color;
    c.text = std::move(text);
    out.push_back(std::move(c));
}

bool Inside(const engine::GuiRect& r, engine::Vec2 gui) {
    return gui.x >= r.x && gui.x <= r.x + r.width && gui.y >= r.y && gui.y <= r.y + r.height;
}

}  // namespace

void AdTestOverlay::Record(engine::Vec2 screen, std::vector<engine::GuiCommand>& out) {
    AdNetwork& network = AdNetwork::instance();
    if (network.visibleBanners() > 0)
        Box(out, {(screen.x - kBannerSize.x) * 0.5f, 0.f, kBannerSize.x, kBannerSize.y},
            {0.95f, 0.9f, 0.3f, 0.95f}, "TEST AD - banner");
    if (auto ad = network.onScreen()) {
        Box(out, {0.f, 0.f, screen.x, screen.y}, {0.08f, 0.08f, 0.12f, 0.96f},
            "TEST AD - " + std::string(formatName(ad->format())) + "\n(simulated full-screen ad)");
        Box(out, CloseControl(screen), {0.8f, 0.2f, 0.2f, 1.f}, "X");
    }
    if (network.consentFormOnScreen()) {
        Box(out, {screen.x * 0.5f - 260.f, screen.y * 0.5f - 120.f, 520.f, 240.f},
            {0.95f, 0.95f, 0.95f, 0.97f});
        Box(out, {screen.x * 0.5f - 250.f, screen.y * 0.5f - 110.f, 500.f, 120.f},
            {0.2f, 0.3f, 0.5f, 1.f}, "TEST CONSENT FORM\n(simulated)");
        Box(out, ConsentClose(screen), {0.2f, 0.5f, 0.9f, 1.f}, "Close");
    }
}

bool AdTestOverlay::Press(engine::Vec2 screen, engine::Vec2 point) {
    AdNetwork& network = AdNetwork::instance();
    const engine::Vec2 gui{point.x, screen.y - point.y};
    if (network.onScreen() && Inside(CloseControl(screen), gui)) return network.closeFullScreen();
    if (network.consentFormOnScreen() && Inside(ConsentClose(screen), gui))
        return network.dismissConsentForm();
    return false;
}

}  // namespace platform
