#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/ads/NativeAd.h"

/// Fills a native-ad panel's elements from an ad and registers them with it; both panels
/// display an ad the same way. Refused registrations are logged, the content still shows.
void DisplayNativeAd(platform::NativeAd& ad, engine::Image* adIcon, engine::Image* adChoices,
                     engine::Text* adHeadline, engine::Text* adCallToAction,
                     engine::Text* adAdvertiser);
