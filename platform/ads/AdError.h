#pragma once

#include <string>
#include <utility>

namespace platform {

/// An error answered by the ad or consent service: a numeric code and a message.
class AdError {
public:
    AdError(int code, std::string message) : code_(code), message_(std::move(message)) {}

    int code() const { return code_; }
    const std::string& message() const { return message_; }
    /// The text form that callers log.
    std::string toString() const;

private:
    int code_ = 0;
    std::string message_;
};

}  // namespace platform
