#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/EngineObject.h"

namespace engine {

/// Non-owning handle to a scene object or component that tests alive: once the target is
/// destroyed it resolves to null, never to a dangling or recycled instance.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* target) {        // NOLINT(google-explicit-constructor)
        if (target) {
            slot_ = target->slot();
            generation_ = target->generation();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT

    T* get() const {
        EngineObject* o = EngineObject::resolve(slot_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    /// True while the target lives.
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { slot_ = generation_ = 0; }

    friend bool operator==(const Ref& a, const Ref& b) {
        return a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
