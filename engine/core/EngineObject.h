#pragma once

#include <cstdint>

namespace engine {

/// Base of everything a handle can point at (scene objects and components). Each instance
/// takes a registry slot with a generation; the slot is recycled with a new generation once
/// the instance is gone, so an old handle never resolves to a newcomer.
class EngineObject {
public:
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject();

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

    /// The live instance in a slot with that generation, or null.
    static EngineObject* resolve(std::uint32_t slot, std::uint32_t generation);
    /// Makes every handle to this instance absent now, before it is freed (the engine frees
    /// destroyed objects in batches).
    void retire();

protected:
    EngineObject();

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
