#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gui/GuiCommand.h"

namespace engine {

/// The immediate-mode GUI: components call it in the GUI pass and it records what they ask
/// for, in GUI space (pixels, origin top-left, +y down). Groups nest: a rectangle inside a
/// group is relative to the group's top-left corner and clipped to it. The list holds every
/// pass of the current frame, so a renderer draws it and a test reads it back.
class ImmediateGui {
public:
    /// Starts a frame's GUI: clears the commands of the last frame.
    void beginFrame(Vec2 screenSize);
    /// One pass inside the frame; a pass closes the groups it left open.
    void beginPass();
    void endPass();

    void beginGroup(const GuiRect& rect, const GuiStyle& style = {});
    void endGroup();
    void box(const GuiRect& rect, std::string_view text, const GuiStyle& style = {});

    const std::vector<GuiCommand>& commands() const { return commands_; }
    /// Passes run in the current frame.
    int passCount() const { return passes_; }
    /// Groups open right now.
    int groupDepth() const { return static_cast<int>(groups_.size()); }

    /// The part of a command's rectangle left on screen by its clip (empty: zero size).
    static GuiRect visibleRect(const GuiCommand& command);
    static GuiRect intersect(const GuiRect& a, const GuiRect& b);

private:
    struct Group {
        float originX = 0.f, originY = 0.f;
        GuiRect clip;
    };
    GuiRect currentClip() const;
    float originX() const { return groups_.empty() ? 0.f : groups_.back().originX; }
    float originY() const { return groups_.empty() ? 0.f : groups_.back().originY; }

    Vec2 screen_{0.f, 0.f};
    std::vector<GuiCommand> commands_;
    std::vector<Group> groups_;
    int passes_ = 0;
};

}  // namespace engine
