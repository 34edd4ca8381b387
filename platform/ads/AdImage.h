#pragma once

#include <string>

namespace platform {

/// An image asset of a native ad (icon, AdChoices logo). The simulator only names it.
struct AdImage {
    std::string name;
    int width = 0;
    int height = 0;
};

}  // namespace platform
