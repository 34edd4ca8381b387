/*
 * Takes the label's text as the message, blanks the label and lets a routine put the letters back,
 * with at least a frame between two.
 */
#include "game/mission/TypeWriter.h"

#include "engine/ui/Text.h"

void TypeWriter::onStart() {
    auto* label = getComponent<engine::Text>();
    if (!label) return;
    message = label->text;
    label->text.clear();
    startRoutine(TypeText());
}

engine::Routine TypeWriter::TypeText() {
    for (char letter : message) {
        if (auto* label = getComponent<engine::Text>()) label->text += letter;
        co_await engine::WaitFrame{};
        co_await engine::WaitSeconds{letterPause};
    }
}
