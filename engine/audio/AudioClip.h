#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Sound data: a name, a length in seconds and, for a clip that can be heard, mono samples
/// in -1..1 at `sampleRate`. A clip without samples is silent but keeps its length, so game
/// logic that waits for it behaves the same.
struct AudioClip {
    std::string name;
    float length = 1.f;
    std::vector<float> samples;
    int sampleRate = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

inline AudioClipPtr makeClip(std::string name, float length) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.length = length;
    return std::make_shared<const AudioClip>(std::move(clip));
}

inline AudioClipPtr makeClip(std::string name, std::vector<float> samples, int sampleRate) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.length = sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.f;
    clip.samples = std::move(samples);
    clip.sampleRate = sampleRate;
    return std::make_shared<const AudioClip>(std::move(clip));
}

}  // namespace engine
