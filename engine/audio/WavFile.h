#pragma once

#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Reads a WAV file through SDL into a mono float clip at the file's own rate.
class WavFile {
public:
    /// Null, with the reason in `error`, for a missing or malformed file.
    static AudioClipPtr Load(const std::filesystem::path& path, std::string* error);
};

}  // namespace engine
