#pragma once

#include <cstddef>
#include <vector>

namespace engine {

/// The components of one kind that are enabled on active objects, across every engine, in
/// the order they were enabled: what the renderer walks instead of every object of every
/// scene. A component joins in its enable hook and leaves in its disable hook (and, should
/// it be destroyed without one, in its destructor).
template <typename T>
class DrawList {
public:
    static const std::vector<T*>& items() { return list(); }

    static void add(T* item, std::size_t& slot) {
        if (slot != kNone) return;
        slot = list().size();
        list().push_back(item);
    }
    // Swap-remove: the last item takes the slot of the one leaving.
    static void remove(std::size_t& slot) {
        if (slot == kNone) return;
        std::vector<T*>& l = list();
        T* last = l.back();
        l[slot] = last;
        last->drawSlot_ = slot;
        l.pop_back();
        slot = kNone;
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

private:
    static std::vector<T*>& list() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
