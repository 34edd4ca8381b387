/*
 * Formats both fields on one line, such as "Code: 4, Message: No fill."
 */
#include "platform/ads/AdError.h"

#include <fmt/format.h>

namespace platform {

std::string AdError::toString() const {
    return fmt::format("Code: {}, Message: {}", code_, message_);
}

}  // namespace platform
