/*
 * Copies an ad's images and texts into whichever panel elements exist, then registers each
 * element's scene object with the ad and logs every registration that is refused.
 */
#include "game/ads/NativeAdDisplay.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace {

// Turns a missing element into a null scene object, so the registrations below need no branch of
// their own.
engine::Ref<engine::SceneObject> viewOf(engine::Component* element) {
    return element ? element->object() : nullptr;
}

}  // namespace

// Any element may be null: its content is skipped, but its registration is still attempted with a
// null object. Registration comes after the content is set, and a refusal changes nothing already
// on the panel.
void DisplayNativeAd(platform::NativeAd& ad, engine::Image* adIcon, engine::Image* adChoices,
                     engine::Text* adHeadline, engine::Text* adCallToAction,
                     engine::Text* adAdvertiser) {
    engine::SpritePtr icon = ad.iconTexture();
    engine::SpritePtr choices = ad.adChoicesLogoTexture();
    std::string headline = ad.headlineText();
    std::string callToAction = ad.callToActionText();
    std::string advertiser = ad.advertiserText();

    if (adIcon) adIcon->sprite = icon;
    if (adChoices) adChoices->sprite = choices;
    if (adHeadline) adHeadline->text = headline;
    if (adAdvertiser) adAdvertiser->text = advertiser;
    if (adCallToAction) adCallToAction->text = callToAction;

    bool iconRegistered = ad.registerIconImage(viewOf(adIcon));
    bool choicesRegistered = ad.registerAdChoicesLogo(viewOf(adChoices));
    bool headlineRegistered = ad.registerHeadlineText(viewOf(adHeadline));
    bool callToActionRegistered = ad.registerCallToAction(viewOf(adCallToAction));
    bool advertiserRegistered = ad.registerAdvertiserText(viewOf(adAdvertiser));

    if (!iconRegistered) engine::Log::info("icon not reg");
    if (!choicesRegistered) engine::Log::info("adcgoice not reg");
    if (!headlineRegistered) engine::Log::info("headline not reg");
    if (!callToActionRegistered) engine::Log::info("call to action not reg");
    if (!advertiserRegistered) engine::Log::info("advertiser not reg");
}
