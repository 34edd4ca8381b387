#pragma once

#include <filesystem>
#include <string_view>

#include "engine/render/FrameSource.h"

namespace engine {

/// Screen capture to an image file through the current engine's frame source. The file's
/// extension picks the encoding: ".png", or ".jpg" / ".jpeg". A bare file name goes to the
/// "screenshots" folder beside the preferences file (the system temp folder's
/// "drive-missions/screenshots" while preferences live in memory only).
class ScreenCapture {
public:
    /// Captures the last finished frame at `factor` times the screen size and writes it to
    /// `fileName`, replacing an older file only once the new one is complete. Without a frame
    /// source, or when the image cannot be written, logs one error line, writes nothing and
    /// returns false.
    static bool captureScreenshot(std::string_view fileName, int factor = 1);

    /// Where a capture to `fileName` goes.
    static std::filesystem::path resolvePath(std::string_view fileName);
    /// The folder for bare file names.
    static std::filesystem::path folder();

    /// Encodes `image` by the extension of `file` and writes it through a temporary file
    /// beside it. Logs one error line and returns false on failure.
    static bool writeImage(const CapturedImage& image, const std::filesystem::path& file);
};

}  // namespace engine
