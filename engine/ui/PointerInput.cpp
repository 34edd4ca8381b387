#include "engine/ui/PointerInput.h"

namespace engine {

void PointerInput::down(int /*pointerId*/, Vec2 /*position*/) {}
void PointerInput::move(int /*pointerId*/, Vec2 /*position*/) {}
void PointerInput::up(int /*pointerId*/, Vec2 /*position*/) {}

}  // namespace engine
