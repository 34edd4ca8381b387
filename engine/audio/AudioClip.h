#pragma once

#include <memory>
#include <string>

namespace engine {

/// Sound data as far as game logic needs it: a name and a length in seconds.
struct AudioClip {
    std::string name;
    float length = 1.f;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

inline AudioClipPtr makeClip(std::string name, float length) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), length});
}

}  // namespace engine
