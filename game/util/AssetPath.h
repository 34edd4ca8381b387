#pragma once

#include <string>

/// The path of a file under the assets folder the build was configured with.
inline std::string AssetPath(const std::string& relative) {
#ifdef DM_ASSETS_DIR
    return std::string(DM_ASSETS_DIR) + "/" + relative;
#else
    return "assets/" + relative;
#endif
}
