#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/ads/AdError.h"

namespace platform {

/// The consent form. Once shown it stays up until the user dismisses it.
class ConsentForm {
public:
    using LoadCallback = std::function<void(std::shared_ptr<ConsentForm>, std::optional<AdError>)>;
    using DismissCallback = std::function<void(std::optional<AdError>)>;

    ConsentForm() = default;
    ConsentForm(const ConsentForm&) = delete;
    ConsentForm& operator=(const ConsentForm&) = delete;

    /// The callback receives a form or nothing, and an error or nothing.
    static void load(LoadCallback done);
    /// onDismissed receives an error or nothing when the user has dismissed the form.
    void show(DismissCallback onDismissed);

private:
    std::weak_ptr<ConsentForm> self_;
};

}  // namespace platform
