#include "game/ads/LoadingScreenAd.h"

void LoadingScreenAd::onStart() {
    invoke(&LoadingScreenAd::DelayShowAd, 1.f);
}

// Deliberately empty: the screen shows no ad of its own.
void LoadingScreenAd::DelayShowAd() {}
