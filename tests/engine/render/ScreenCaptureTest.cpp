/*
 * Saves screenshots into a scratch folder and reads the files back to check their format, size,
 * row order and place, and that a failed capture leaves the older file alone. A fake frame source
 * supplies the pixels, so no GL context is needed. ScreenCapture's calls take no engine: a test
 * must have its engine alive, and for a successful capture its screen size and frame source set,
 * before it calls them.
 */
#include "engine/render/ScreenCapture.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/FakeFrameSource.h"

namespace {

namespace fs = std::filesystem;
using engine::ScreenCapture;

// Two pixels are enough to tell whether an image was written upside down, as the fake frames are
// red above and blue below.
struct Decoded {
    int width = 0, height = 0;
    unsigned char top[3] = {0, 0, 0};     // centre of the top row
    unsigned char bottom[3] = {0, 0, 0};  // centre of the bottom row
};

bool decode(const fs::path& file, Decoded& out) {
    int channels = 0;
    // The final 3 asks for RGB whatever the file holds, so the offsets below fit PNG and JPEG
    // alike; channels receives the file's own count and is not used further.
    unsigned char* pixels = stbi_load(file.string().c_str(), &out.width, &out.height, &channels, 3);
    if (!pixels) return false;
    const std::size_t mid = static_cast<std::size_t>(out.width / 2) * 3u;
    // Byte offset of the last row. For a 640 x 360 image it is 359 * 640 * 3 = 689280, and mid
    // adds 320 * 3 = 960 to reach the row's centre.
    const std::size_t last = static_cast<std::size_t>(out.height - 1) * out.width * 3u;
    for (int i = 0; i < 3; ++i) {
        out.top[i] = pixels[mid + i];
        out.bottom[i] = pixels[last + mid + i];
    }
    stbi_image_free(pixels);
    return true;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so a deleted screenshot also shows up as a difference.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ScreenCaptureTest : public ::testing::Test {
protected:
    testsupport::ScratchFolder scratch{"screen-capture-test"};
    engine::EngineSettings settings() const {
        engine::EngineSettings s;
        // Screenshots with bare names are placed beside the preferences, so this path keeps them
        // inside the scratch folder.
        s.preferencesPath = scratch.path / "prefs.sqlite";
        return s;
    }
};

TEST_F(ScreenCaptureTest, EncodesByExtensionAtTheFactorWithTopRowFirst) {
    engine::Engine eng(settings());
    eng.setScreenSize({320.f, 180.f});
    testsupport::FakeFrameSource frames(eng);
    eng.setFrameSource(&frames);

    struct Case {
        const char* name;
        int factor;
    };
    // The three names cover both formats, both JPEG spellings and an upper-case extension; the
    // factor of 2 shows in the decoded size, 640 x 360.
    for (const Case& c : {Case{"shot.png", 2}, Case{"Screen.jpg", 1}, Case{"photo.JPEG", 1}}) {
        SCOPED_TRACE(c.name);
        // A new capture for each turn, so the error count belongs to this case alone.
        engine::LogCapture log;
        ASSERT_TRUE(ScreenCapture::captureScreenshot(c.name, c.factor));
        EXPECT_EQ(frames.lastFactor, c.factor);
        EXPECT_EQ(log.errorCount(), 0);
        const fs::path file = scratch.path / "screenshots" / c.name;
        Decoded image;
        ASSERT_TRUE(decode(file, image)) << "the file opens as an image";
        EXPECT_EQ(image.width, 320 * c.factor);
        EXPECT_EQ(image.height, 180 * c.factor);
        // Red above, blue below (JPEG moves colours a little).
        EXPECT_GT(image.top[0], 200);
        EXPECT_LT(image.top[2], 60);
        EXPECT_LT(image.bottom[0], 60);
        EXPECT_GT(image.bottom[2], 200);
    }
    // A PNG file starts with the byte 0x89 and then the letters PNG, hence the skip of one; a JPEG
    // file starts with FF D8.
    EXPECT_EQ(readAll(scratch.path / "screenshots" / "shot.png").substr(1, 3), "PNG");
    EXPECT_EQ(readAll(scratch.path / "screenshots" / "Screen.jpg").substr(0, 2), "\xFF\xD8");
    EXPECT_FALSE(fs::exists(scratch.path / "screenshots" / "shot.png.part"));
}

TEST_F(ScreenCaptureTest, BareNamesGoBesideThePreferencesOthersAsGiven) {
    {
        // The block ends this engine before the memory-only one is built, so each path is resolved
        // with a single engine alive.
        engine::Engine eng(settings());
        EXPECT_EQ(ScreenCapture::resolvePath("a.png"), scratch.path / "screenshots" / "a.png");
        EXPECT_EQ(ScreenCapture::resolvePath((scratch.path / "x" / "b.png").string()),
                  scratch.path / "x" / "b.png");
    }
    // Memory-only preferences: the system's temporary folder, here pointed at this test's own.
    const char* oldTemp = std::getenv("TMPDIR");
    // Copied because the pointer from getenv may no longer hold the old value once setenv has run.
    const std::string keep = oldTemp ? oldTemp : "";
    setenv("TMPDIR", scratch.path.c_str(), 1);
    engine::Engine memoryOnly;
    // EXPECT rather than ASSERT, so the variable is put back even when the paths differ. An unset
    // variable is unset again, not left empty.
    EXPECT_EQ(ScreenCapture::resolvePath("a.png"),
              scratch.path / "drive-missions" / "screenshots" / "a.png");
    if (oldTemp)
        setenv("TMPDIR", keep.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST_F(ScreenCaptureTest, AFailedCaptureLogsOneErrorAndKeepsTheOlderFile) {
    engine::Engine eng(settings());
    eng.setScreenSize({64.f, 36.f});
    testsupport::FakeFrameSource frames(eng);
    const fs::path blocker = scratch.path / "blocker";
    // The unnamed stream closes at the end of this statement. A plain file now has the name, so no
    // folder can be made beneath it.
    std::ofstream(blocker) << "a file where a folder should be";

    eng.setFrameSource(&frames);
    // One good capture first, so there is an older file for the failures to damage.
    ASSERT_TRUE(ScreenCapture::captureScreenshot("Screen.jpg"));
    const fs::path kept = scratch.path / "screenshots" / "Screen.jpg";
    const std::string before = readAll(kept);

    struct Case {
        const char* what;
        std::string name;
        int factor;
        bool source;
        bool sourceFails;
    };
    const Case cases[] = {
        {"no frame source", "Screen.jpg", 1, false, false},
        {"the renderer has no frame", "Screen.jpg", 1, true, true},
        {"unknown extension", "Screen.gif", 1, true, false},
        {"factor below 1", "Screen.jpg", 0, true, false},
        {"empty name", "", 1, true, false},
        {"folder cannot be made", (blocker / "sub" / "Screen.jpg").string(), 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Source and failure flag are both set again each turn, so nothing carries over from the
        // case before.
        eng.setFrameSource(c.source ? &frames : nullptr);
        frames.fail = c.sourceFails;
        engine::LogCapture log;
        EXPECT_FALSE(ScreenCapture::captureScreenshot(c.name, c.factor));
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_EQ(readAll(kept), before);
    }
    EXPECT_FALSE(fs::exists(scratch.path / "screenshots" / "Screen.gif"));
}

TEST_F(ScreenCaptureTest, AMalformedFrameIsNotWritten) {
    engine::Engine eng(settings());
    engine::CapturedImage image;
    image.width = 4;
    image.height = 4;
    // A 4 x 4 image needs 4 * 4 * 4 = 64 bytes and gets 63, the smallest shortage, which a check
    // for empty data would miss.
    image.rgba.resize(4 * 4 * 4 - 1);
    engine::LogCapture log;
    EXPECT_FALSE(ScreenCapture::writeImage(image, scratch.path / "bad.png"));
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_FALSE(fs::exists(scratch.path / "bad.png"));
}

}  // namespace
