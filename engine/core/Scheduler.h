#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

/// Timed routines and delayed calls. Waits on time sit in heaps keyed by due time, so
/// thousands of waiting items cost nothing per frame until they fall due.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Registers the routine for `owner` and runs its first step at once.
    RoutineId start(Component& owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(Component& owner);
    bool isRunning(RoutineId id) const { return slotOf(id) != nullptr; }
    std::size_t runningCount() const { return runningCount_; }

    /// A call of `fn` after `seconds` of scaled time, owned by `owner`.
    void invoke(Component& owner, std::function<void()> fn, float seconds, std::uint32_t tag);
    void cancelInvokes(Component& owner);
    void cancelInvoke(Component& owner, std::uint32_t tag);
    bool isInvoking(const Component& owner) const;
    bool isInvoking(const Component& owner, std::uint32_t tag) const;

    /// Frame step 4: due delayed calls, then due routines in the order they were scheduled.
    void runDue(double now, std::uint64_t frame);

    // Used by the awaitables (a frame wait appends to the list itself).
    void waitSeconds(RoutineId id, float seconds);
    void waitUntil(RoutineId id, std::function<bool()> predicate);
    void setClock(double now, std::uint64_t frame) {
        now_ = now;
        waits_.frame = frame;
    }

    static Scheduler& current();

private:
    // Routines live in slots; an id is the slot's index plus one in its low half and the
    // slot's generation in its high half, so a finished routine's id never names a new one.
    struct Slot {
        Routine::Handle handle;
        // A handle: a step may close the owner's scene (openNow) before the routine suspends.
        Ref<Component> owner;
        std::uint32_t generation = 1;
        bool live = false;
        bool stopRequested = false;
        // Its frame is executing (a routine may start others, which run inside its step).
        bool resuming = false;
    };
    struct TimedWait {
        double due;
        std::uint64_t seq;
        std::uint64_t frame;
        RoutineId id;
        bool operator>(const TimedWait& o) const {
            return due != o.due ? due > o.due : seq > o.seq;
        }
    };
    struct ConditionWait {
        std::uint64_t seq;
        std::uint64_t frame;
        std::uint32_t slot;
        std::uint32_t generation;
        std::function<bool()> predicate;
    };
    struct Invoke {
        double due;
        std::uint64_t seq;
        std::uint64_t callId;
        bool operator>(const Invoke& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    struct InvokeCall {
        const Component* owner;
        std::uint32_t tag;
        std::function<void()> fn;
    };

    struct Due {
        std::uint64_t seq;
        RoutineId id;
    };

    const Slot* slotOf(RoutineId id) const;
    Slot* slotOf(RoutineId id) { return const_cast<Slot*>(std::as_const(*this).slotOf(id)); }
    static RoutineId idOf(std::uint32_t slot, std::uint32_t generation) {
        return (static_cast<RoutineId>(generation) << 32) | (slot + 1u);
    }
    void resume(RoutineId id);
    /// Runs the routine in `slot` to its next wait if it is still the one of that generation
    /// (a finished routine's slot has moved on to a later generation).
    void resumeSlot(std::uint32_t slot, std::uint32_t generation);
    void finish(RoutineId id);
    void collectDue(std::uint64_t frame);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t runningCount_ = 0;
    FrameWaits waits_;
    // Scratch lists of the routine step, kept to reuse their storage from frame to frame.
    std::vector<FrameWaits::Entry> frameDue_;
    std::vector<Due> timedDue_, conditionDue_, due_;
    std::priority_queue<TimedWait, std::vector<TimedWait>, std::greater<>> timedWaits_;
    std::vector<ConditionWait> conditionWaits_;
    std::priority_queue<Invoke, std::vector<Invoke>, std::greater<>> invokes_;
    std::unordered_map<std::uint64_t, InvokeCall> invokeCalls_;
    std::uint64_t nextCallId_ = 1;
    double now_ = 0.0;
};

}  // namespace engine
