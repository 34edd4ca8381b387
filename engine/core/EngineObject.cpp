/*
 * Keeps one shared table from slot and generation numbers to live objects: construction claims a
 * slot, retiring empties it and raises its generation, and a lookup succeeds only when both
 * numbers still match.
 */
#include "engine/core/EngineObject.h"

#include <vector>

namespace engine {

namespace {

struct Slot {
    EngineObject* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null handle
    std::vector<std::uint32_t> freeSlots;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

EngineObject::EngineObject() {
    Registry& r = registry();
    if (!r.freeSlots.empty()) {
        slot_ = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    r.slots[slot_].object = this;
    generation_ = r.slots[slot_].generation;
}

EngineObject::~EngineObject() {
    retire();
}

void EngineObject::retire() {
    // Slot 0 means already retired, so the destructor does not hand the same slot back twice.
    if (slot_ == 0) return;
    Registry& r = registry();
    Slot& s = r.slots[slot_];
    s.object = nullptr;
    ++s.generation;
    // Generation 0 is skipped on wraparound, so no slot ever carries it.
    if (s.generation == 0) s.generation = 1;
    r.freeSlots.push_back(slot_);
    slot_ = 0;
}

EngineObject* EngineObject::resolve(std::uint32_t slot, std::uint32_t generation) {
    const Registry& r = registry();
    if (slot == 0 || slot >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace engine
