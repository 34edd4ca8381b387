#pragma once

#include <string>

namespace platform {

/// What a rewarded format grants when the user has watched it.
struct AdReward {
    std::string type = "coins";
    int amount = 1;
};

}  // namespace platform
