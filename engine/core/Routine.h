#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using RoutineId = std::uint64_t;
class Scheduler;

/// The scheduler's list of one-frame waits, with its clocks (scheduling order and frame).
/// Kept here so that a routine's `co_await WaitFrame{}` appends to it inline, with no call.
struct FrameWaits {
    struct Entry {
        std::uint64_t seq;
        std::uint64_t frame;
        // The routine's slot and the slot's generation when it waited.
        std::uint32_t slot;
        std::uint32_t generation;
    };
    std::vector<Entry> list;
    /// Scheduling order of every wait (frame, time and condition alike).
    std::uint64_t nextSeq = 1;
    std::uint64_t frame = 0;

    void add(std::uint32_t slot, std::uint32_t generation) {
        // Growing is rare and kept out of line, so the routine's step stays small.
        if (list.size() == list.capacity()) [[unlikely]]
            return addGrowing(slot, generation);
        list.push_back({nextSeq++, frame, slot, generation});
    }
    [[gnu::noinline]] void addGrowing(std::uint32_t slot, std::uint32_t generation) {
        list.push_back({nextSeq++, frame, slot, generation});
    }
};

/// A timed routine: a C++20 coroutine owned by a component. Inside one, co_await
/// `WaitFrame{}`, `WaitSeconds{s}` (scaled game time) or `WaitUntil{predicate}`.
class Routine {
public:
    struct promise_type {
        RoutineId id = 0;
        // The scheduler that runs it, so a wait needs no lookup of the current engine.
        Scheduler* scheduler = nullptr;
        FrameWaits* frameWaits = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Suspended at first so the owner can register it before its first step runs.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine frame to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_{};
};

/// Resume in the next frame's routine step.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        const Routine::promise_type& p = h.promise();
        // The id holds the slot plus one in its low half and the generation in its high half.
        p.frameWaits->add(static_cast<std::uint32_t>(p.id) - 1u,
                          static_cast<std::uint32_t>(p.id >> 32));
    }
    void await_resume() const noexcept {}
};

/// Resume once this many seconds of scaled game time have passed.
struct WaitSeconds {
    float seconds = 0.f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resume in the first routine step in which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
