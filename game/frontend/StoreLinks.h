#pragma once

#include <string>

/// The two store links of the main menu, read from the "store" section of the settings
/// file so that no link is built into the code.
struct StoreLinks {
    /// The maker's page of games.
    std::string moreApps;
    /// This game's own page, for rating.
    std::string rateUs;

    /// Reads the file at `path`. A missing or malformed file, or a key that is absent or
    /// not text, logs one error line and leaves the affected links empty.
    static StoreLinks Load(const std::string& path);
    /// Links handed to the platform's opener must be web addresses: a settings value such
    /// as a local path or another scheme would make the opener launch something else.
    static bool IsOpenable(const std::string& url);
};
