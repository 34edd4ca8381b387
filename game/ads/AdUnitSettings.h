#pragma once

#include <string>

/// The twelve ad unit identifiers, read from the "ads" section of the settings file so that
/// no identifier is built into the code. Keys are the field names.
struct AdUnitSettings {
    std::string androidEcpmAdId;
    std::string androidAdUnitIdBanner;
    std::string androidRewarded;
    std::string androidAppOpen;
    std::string androidNativeId;
    std::string androidRewardedInterstitial;
    std::string iOSEcpmAdId;
    std::string iOSAdUnitIdBanner;
    std::string iOSAdRewarded;
    std::string iOSAppOpen;
    std::string iosNativeId;
    std::string iOSRewardedInterstitial;

    /// Reads the file at `path`. A missing or malformed file logs one error line and gives
    /// empty identifiers; a missing or non-text key logs one line and leaves that one empty.
    static AdUnitSettings load(const std::string& path);
    /// The settings file shipped in the assets folder.
    static std::string defaultPath();
};
