/*
 * Formats a response as {ResponseId: r1, Adapter: a1}; the doubled braces print as single ones.
 */
#include "platform/ads/ResponseInfo.h"

#include <fmt/format.h>

namespace platform {

std::string ResponseInfo::toString() const {
    return fmt::format("{{ResponseId: {}, Adapter: {}}}", responseId_, adapter_);
}

}  // namespace platform
