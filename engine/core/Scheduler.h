#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>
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
    bool isRunning(RoutineId id) const { return running_.count(id) != 0; }
    std::size_t runningCount() const { return running_.size(); }

    /// A call of `fn` after `seconds` of scaled time, owned by `owner`.
    void invoke(Component& owner, std::function<void()> fn, float seconds, std::uint32_t tag);
    void cancelInvokes(Component& owner);
    void cancelInvoke(Component& owner, std::uint32_t tag);
    bool isInvoking(const Component& owner) const;
    bool isInvoking(const Component& owner, std::uint32_t tag) const;

    /// Frame step 4: due delayed calls, then due routines in the order they were scheduled.
    void runDue(double now, std::uint64_t frame);

    // Used by the awaitables.
    void waitFrame(RoutineId id);
    void waitSeconds(RoutineId id, float seconds);
    void waitUntil(RoutineId id, std::function<bool()> predicate);
    void setClock(double now, std::uint64_t frame) {
        now_ = now;
        frame_ = frame;
    }

    static Scheduler& current();

private:
    struct Running {
        Routine::Handle handle;
        // A handle: a step may close the owner's scene (openNow) before the routine suspends.
        Ref<Component> owner;
        bool stopRequested = false;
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
    struct FrameWait {
        std::uint64_t seq;
        std::uint64_t frame;
        RoutineId id;
    };
    struct ConditionWait {
        std::uint64_t seq;
        std::uint64_t frame;
        RoutineId id;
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

    void resume(RoutineId id);
    void finish(RoutineId id);
    bool isResuming(RoutineId id) const;

    std::unordered_map<RoutineId, Running> running_;
    std::vector<FrameWait> frameWaits_;
    std::priority_queue<TimedWait, std::vector<TimedWait>, std::greater<>> timedWaits_;
    std::vector<ConditionWait> conditionWaits_;
    std::priority_queue<Invoke, std::vector<Invoke>, std::greater<>> invokes_;
    std::unordered_map<std::uint64_t, InvokeCall> invokeCalls_;
    RoutineId nextId_ = 1;
    std::vector<RoutineId> resuming_;  // routines whose frames are executing, innermost last
    std::uint64_t nextSeq_ = 1;
    std::uint64_t nextCallId_ = 1;
    double now_ = 0.0;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
