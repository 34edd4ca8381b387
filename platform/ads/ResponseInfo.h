#pragma once

#include <string>
#include <utility>

namespace platform {

/// What the network says about the answer that delivered an ad.
class ResponseInfo {
public:
    ResponseInfo() = default;
    ResponseInfo(std::string responseId, std::string adapter)
        : responseId_(std::move(responseId)), adapter_(std::move(adapter)) {}

    const std::string& responseId() const { return responseId_; }
    const std::string& adapter() const { return adapter_; }
    std::string toString() const;

private:
    std::string responseId_;
    std::string adapter_;
};

}  // namespace platform
