/*
 * Draws simulated ads as GUI boxes and turns presses on their close controls into calls on the
 * AdNetwork. Record and Press read the network's state afresh on each call and keep nothing
 * between calls. Boxes are appended in the order banner, full-screen ad, consent form.
 */
#include "platform/adsview/AdTestOverlay.h"

#include <string>

#include "engine/ui/CanvasScaler.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/FullScreenAd.h"

namespace platform {

namespace {

// Sizes in the game's layout units: the overlays scale with the UI under them, so they keep
// their share of a small window and stay readable in a large one.
constexpr engine::Vec2 kBannerSize{320.f, 50.f};
constexpr float kCloseSize = 56.f;
constexpr float kCloseMargin = 16.f;
constexpr engine::Vec2 kFormSize{520.f, 240.f};

/// Where each overlay sits on a screen (GUI space). Drawing and pressing both read it, so a
/// close control takes presses exactly where it is drawn.
struct Placement {
    engine::GuiRect banner, closeControl, form, formHeader, formClose;
};

// Scales the sizes by the canvas factor k. With k = 1 on a 1280 x 720 screen the banner starts at
// x = 640 - 160 = 480, and the close control at x = 1280 - 72 = 1208 and y = 16.
Placement Place(engine::Vec2 screen) {
    const float k = engine::CanvasScaler::openCanvasFactor(screen);
    const engine::Vec2 mid = screen * 0.5f;
    Placement p;
    p.banner = {mid.x - kBannerSize.x * k * 0.5f, 0.f, kBannerSize.x * k, kBannerSize.y * k};
    p.closeControl = {screen.x - (kCloseSize + kCloseMargin) * k, kCloseMargin * k, kCloseSize * k,
                      kCloseSize * k};
    p.form = {mid.x - kFormSize.x * k * 0.5f, mid.y - kFormSize.y * k * 0.5f, kFormSize.x * k,
              kFormSize.y * k};
    // Offsets from the screen centre, chosen to stay inside kFormSize, so change them together. At
    // k = 1 the header runs from 110 above the centre to 10 below it and the button from 40 to 96
    // below, while the form ends at 120.
    p.formHeader = {mid.x - 250.f * k, mid.y - 110.f * k, 500.f * k, 120.f * k};
    p.formClose = {mid.x - 100.f * k, mid.y + 40.f * k, 200.f * k, 56.f * k};
    return p;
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

// Edges count as inside, so a press exactly on a border is taken.
bool Inside(const engine::GuiRect& r, engine::Vec2 gui) {
    return gui.x >= r.x && gui.x <= r.x + r.width && gui.y >= r.y && gui.y <= r.y + r.height;
}

}  // namespace

void AdTestOverlay::Record(engine::Vec2 screen, std::vector<engine::GuiCommand>& out) {
    AdNetwork& network = AdNetwork::instance();
    const bool banner = network.visibleBanners() > 0;
    auto ad = network.onScreen();
    const bool form = network.consentFormOnScreen();
    if (!banner && !ad && !form) return;
    const Placement p = Place(screen);
    if (banner) Box(out, p.banner, {0.95f, 0.9f, 0.3f, 0.95f}, "TEST AD - banner");
    if (ad) {
        Box(out, {0.f, 0.f, screen.x, screen.y}, {0.08f, 0.08f, 0.12f, 0.96f},
            "TEST AD - " + std::string(formatName(ad->format())) + "\n(simulated full-screen ad)");
        Box(out, p.closeControl, {0.8f, 0.2f, 0.2f, 1.f}, "X");
    }
    if (form) {
        Box(out, p.form, {0.95f, 0.95f, 0.95f, 0.97f});
        Box(out, p.formHeader, {0.2f, 0.3f, 0.5f, 1.f}, "TEST CONSENT FORM\n(simulated)");
        Box(out, p.formClose, {0.2f, 0.5f, 0.9f, 1.f}, "Close");
    }
}

bool AdTestOverlay::Press(engine::Vec2 screen, engine::Vec2 point) {
    AdNetwork& network = AdNetwork::instance();
    const bool ad = network.onScreen() != nullptr;
    const bool form = network.consentFormOnScreen();
    // A banner alone has no control to press, so it does not matter here.
    if (!ad && !form) return false;
    const Placement p = Place(screen);
    // Presses measure y from the bottom, rectangles from the top. On a screen 720 high a press at
    // y = 676 becomes 44, the middle of the close control at k = 1.
    const engine::Vec2 gui{point.x, screen.y - point.y};
    // With both up, the ad's control is tested before the form's. A press elsewhere on either
    // returns false.
    if (ad && Inside(p.closeControl, gui)) return network.closeFullScreen();
    if (form && Inside(p.formClose, gui)) return network.dismissConsentForm();
    return false;
}

}  // namespace platform
