#pragma once

namespace platform {

/// The user's consent status as the consent service knows it.
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

}  // namespace platform
