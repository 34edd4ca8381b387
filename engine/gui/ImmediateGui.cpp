/*
 * Records groups and boxes as a list of commands and draws nothing itself. beginFrame empties the
 * list, and the passes after it add to it in call order, each starting outside any group.
 * beginGroup pushes a screen origin and a clip, which later calls build on until endGroup pops
 * them.
 */
#include "engine/gui/ImmediateGui.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void ImmediateGui::beginFrame(Vec2 screenSize) {
    screen_ = screenSize;
    commands_.clear();
    groups_.clear();
    passes_ = 0;
}

void ImmediateGui::beginPass() {
    ++passes_;
    groups_.clear();
}

void ImmediateGui::endPass() {
    if (groups_.empty()) return;
    // Left open, the next pass would start inside the group and draw offset and clipped.
    Log::error("GUI pass ended with {} group(s) open; closing them", groups_.size());
    while (!groups_.empty()) endGroup();
}

GuiRect ImmediateGui::currentClip() const {
    return groups_.empty() ? GuiRect{0.f, 0.f, screen_.x, screen_.y} : groups_.back().clip;
}

void ImmediateGui::beginGroup(const GuiRect& rect, const GuiStyle& style) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::BeginGroup;
    c.rect = rect;
    c.screenRect = {originX() + rect.x, originY() + rect.y, rect.width, rect.height};
    // Taken before the push, so a group's own command is clipped by the groups around it, not by
    // itself.
    c.clip = currentClip();
    c.style = style;
    // Origins add up: a group at 10, 10 inside one at 100, 50 starts at 110, 60.
    groups_.push_back({c.screenRect.x, c.screenRect.y, intersect(c.clip, c.screenRect)});
    commands_.push_back(std::move(c));
}

void ImmediateGui::endGroup() {
    if (groups_.empty()) {
        Log::error("GUI endGroup without a group; ignored");
        return;
    }
    GuiCommand c;
    c.kind = GuiCommand::Kind::EndGroup;
    groups_.pop_back();
    // Read after the pop, so it is the surrounding clip.
    c.clip = currentClip();
    commands_.push_back(std::move(c));
}

void ImmediateGui::box(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::Box;
    c.rect = rect;
    c.screenRect = {originX() + rect.x, originY() + rect.y, rect.width, rect.height};
    c.clip = currentClip();
    c.style = style;
    c.text = std::string(text);
    commands_.push_back(std::move(c));
}

GuiRect ImmediateGui::intersect(const GuiRect& a, const GuiRect& b) {
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float bottom = std::min(a.y + a.height, b.y + b.height);
    // Without this, rectangles apart would get a negative size: spans 0 to 10 and 20 to 30 give
    // width -10.
    if (right <= left || bottom <= top) return {left, top, 0.f, 0.f};
    return {left, top, right - left, bottom - top};
}

GuiRect ImmediateGui::visibleRect(const GuiCommand& command) {
    return intersect(command.screenRect, command.clip);
}

}  // namespace engine
