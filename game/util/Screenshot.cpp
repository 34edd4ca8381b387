/*
 * Captures on the key's release, so holding F repeats nothing, and the file name never changes.
 */
#include "game/util/Screenshot.h"

#include "engine/core/Engine.h"
#include "engine/render/ScreenCapture.h"

void Screenshot::onUpdate() {
    if (engine::input().keyUp('f')) engine::ScreenCapture::captureScreenshot("Screen.jpg", 1);
}
