/*
 * Turns the current engine's last frame into an image file. captureScreenshot settles the path
 * with resolvePath, refuses bad arguments before asking the frame source for pixels, then hands
 * the image to writeImage. That function encodes the whole picture into memory first and touches
 * the disk only once encoding has succeeded, going through a temporary file and a rename. Each
 * failure logs one error and returns false, and nothing here keeps state between captures.
 */
#include "engine/render/ScreenCapture.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kJpegQuality = 90;

enum class Encoding { Unknown, Png, Jpeg };

// Looks at the last extension only, ignoring case: "a.JPG" gives Jpeg. A file named just ".png"
// counts as having no extension, so it gives Unknown.
Encoding encodingOf(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (ext == ".png") return Encoding::Png;
    if (ext == ".jpg" || ext == ".jpeg") return Encoding::Jpeg;
    return Encoding::Unknown;
}

// Write callback for stb, with the output vector passed as `context`. The encoder may deliver one
// image in several pieces, so each call appends and must not overwrite.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::filesystem::path ScreenCapture::folder() {
    const std::filesystem::path& prefs = Engine::current().preferences().path();
    if (!prefs.empty()) return prefs.parent_path() / "screenshots";
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    // The lookup reports failure through ec instead of throwing; the working directory then takes
    // the temp folder's place.
    if (ec) temp = ".";
    return temp / "drive-missions" / "screenshots";
}

std::filesystem::path ScreenCapture::resolvePath(std::string_view fileName) {
    std::filesystem::path file(fileName);
    // Any folder part, relative or absolute, keeps the path as given: "shots/a.png" stays relative
    // to the working directory, while "a.png" lands in folder().
    if (file.has_parent_path()) return file;
    return folder() / file;
}

bool ScreenCapture::captureScreenshot(std::string_view fileName, int factor) {
    if (fileName.empty()) {
        Log::error("Screen capture needs a file name; nothing captured");
        return false;
    }
    const std::filesystem::path file = resolvePath(fileName);
    if (factor < 1) {
        Log::error("Screen capture {}: size factor {} is below 1; nothing captured", file.string(),
                   factor);
        return false;
    }
    // Checked before the capture, so a wrong extension doesn't cost a redrawn and read-back frame.
    if (encodingOf(file) == Encoding::Unknown) {
        Log::error("Screen capture {}: unknown image type (use .png, .jpg or .jpeg)",
                   file.string());
        return false;
    }
    FrameSource* source = Engine::current().frameSource();
    if (!source) {
        Log::error("Screen capture {}: no frame source (nothing is drawn); nothing captured",
                   file.string());
        return false;
    }
    CapturedImage image;
    if (!source->captureFrame(factor, image)) {
        Log::error("Screen capture {}: the renderer returned no frame", file.string());
        return false;
    }
    return writeImage(image, file);
}

bool ScreenCapture::writeImage(const CapturedImage& image, const std::filesystem::path& file) {
    // Negative sizes are clamped to 0 before the cast, which would otherwise wrap them to huge
    // values. The product is in size_t to avoid int overflow; 1920 x 1080 gives 8294400 bytes at
    // four per pixel.
    const std::size_t expected = static_cast<std::size_t>(std::max(image.width, 0)) *
                                 static_cast<std::size_t>(std::max(image.height, 0)) * 4u;
    // The encoders read width x height x 4 bytes without knowing the buffer's length, so a size
    // mismatch must stop here.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        Log::error("Screen capture {}: malformed frame ({}x{}, {} bytes)", file.string(),
                   image.width, image.height, image.rgba.size());
        return false;
    }

    // Rows arrive top first, as the encoders want them.
    stbi_flip_vertically_on_write(0);
    std::vector<std::uint8_t> encoded;
    int ok = 0;
    switch (encodingOf(file)) {
        case Encoding::Png:
            // The last argument is the row stride in bytes: rows are tightly packed, four bytes
            // per pixel.
            ok = stbi_write_png_to_func(appendBytes, &encoded, image.width, image.height, 4,
                                        image.rgba.data(), image.width * 4);
            break;
        case Encoding::Jpeg:
            // JPEG has no alpha: encode the colour channels only.
            {
                std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) *
                                              static_cast<std::size_t>(image.height) * 3u);
                // i steps over RGBA pixels and j over RGB ones, so pixel 2 is read from byte 8 and
                // written at byte 6.
                for (std::size_t i = 0, j = 0; i < image.rgba.size(); i += 4, j += 3) {
                    rgb[j] = image.rgba[i];
                    rgb[j + 1] = image.rgba[i + 1];
                    rgb[j + 2] = image.rgba[i + 2];
                }
                ok = stbi_write_jpg_to_func(appendBytes, &encoded, image.width, image.height, 3,
                                            rgb.data(), kJpegQuality);
            }
            break;
        case Encoding::Unknown:
            Log::error("Screen capture {}: unknown image type (use .png, .jpg or .jpeg)",
                       file.string());
            return false;
    }
    // stb returns 0 on failure. The empty check also keeps a zero-byte file from replacing a good
    // one.
    if (!ok || encoded.empty()) {
        Log::error("Screen capture {}: the image could not be encoded", file.string());
        return false;
    }

    // Write beside the target and rename, so a failed write leaves the older capture whole.
    std::error_code ec;
    // An existing folder is no error and leaves ec clear. A bare file name skips the call, and ec
    // is clear then too.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        Log::error("Screen capture {}: cannot create its folder ({})", file.string(), ec.message());
        return false;
    }
    std::filesystem::path temp = file;
    // "shot.png" is written as "shot.png.part" in the same folder, so the rename stays within one
    // directory.
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(encoded.data()),
                  static_cast<std::streamsize>(encoded.size()));
        // Closing flushes the buffered bytes, so a full disk may only show up here; the stream
        // must be tested after it. A failed open is caught by the same test, since it leaves the
        // stream failed.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            Log::error("Screen capture {}: cannot write the file", file.string());
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        Log::error("Screen capture {}: cannot replace the file", file.string());
        return false;
    }
    Log::info("Screen captured to {} ({}x{})", file.string(), image.width, image.height);
    return true;
}

}  // namespace engine
