#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

Scheduler& Scheduler::current() {
    return Engine::current().scheduler();
}

void WaitFrame::await_suspend(Routine::Handle h) const {
    Scheduler::current().waitFrame(h.promise().id);
}
void WaitSeconds::await_suspend(Routine::Handle h) const {
    Scheduler::current().waitSeconds(h.promise().id, seconds);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
    Scheduler::current().waitUntil(h.promise().id, predicate);
}

Scheduler::~Scheduler() {
    for (auto& [id, r] : running_) r.handle.destroy();
}

RoutineId Scheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    RoutineId id = nextId_++;
    h.promise().id = id;
    running_.emplace(id, Running{h, &owner});
    owner.engineState().routines.push_back(id);
    resume(id);
    return isRunning(id) ? id : 0;
}

void Scheduler::resume(RoutineId id) {
    auto it = running_.find(id);
    if (it == running_.end()) return;
    resuming_.push_back(id);
    it->second.handle.resume();
    resuming_.pop_back();
    it = running_.find(id);
    if (it == running_.end()) return;
    if (it->second.handle.done() || it->second.stopRequested) finish(id);
}

void Scheduler::finish(RoutineId id) {
    auto it = running_.find(id);
    if (it == running_.end()) return;
    if (Component* owner = it->second.owner.get()) {
        auto& owned = owner->engineState().routines;
        owned.erase(std::remove(owned.begin(), owned.end(), id), owned.end());
    }
    Routine::Handle h = it->second.handle;
    running_.erase(it);
    h.destroy();
}

void Scheduler::stop(RoutineId id) {
    auto it = running_.find(id);
    if (it == running_.end()) return;
    // A routine that stops itself (directly or through a call it made) is destroyed once it
    // has suspended, never while its frame is executing.
    if (isResuming(id)) {
        it->second.stopRequested = true;
        return;
    }
    finish(id);
}

bool Scheduler::isResuming(RoutineId id) const {
    return std::find(resuming_.begin(), resuming_.end(), id) != resuming_.end();
}

void Scheduler::stopAll(Component& owner) {
    auto ids = owner.engineState().routines;
    for (RoutineId id : ids) stop(id);
}

void Scheduler::invoke(Component& owner, std::function<void()> fn, float seconds,
                       std::uint32_t tag) {
    std::uint64_t callId = nextCallId_++;
    invokeCalls_.emplace(callId, InvokeCall{&owner, tag, std::move(fn)});
    owner.engineState().invokes.push_back(callId);
    invokes_.push(Invoke{now_ + static_cast<double>(seconds), nextSeq_++, callId});
}

void Scheduler::cancelInvokes(Component& owner) {
    for (std::uint64_t callId : owner.engineState().invokes) invokeCalls_.erase(callId);
    owner.engineState().invokes.clear();
}

void Scheduler::cancelInvoke(Component& owner, std::uint32_t tag) {
    auto& ids = owner.engineState().invokes;
    ids.erase(std::remove_if(ids.begin(), ids.end(),
                             [&](std::uint64_t callId) {
                                 auto it = invokeCalls_.find(callId);
                                 if (it == invokeCalls_.end() || it->second.tag != tag)
                                     return false;
                                 invokeCalls_.erase(it);
                                 return true;
                             }),
              ids.end());
}

bool Scheduler::isInvoking(const Component& owner) const {
    return !owner.engineState().invokes.empty();
}

bool Scheduler::isInvoking(const Component& owner, std::uint32_t tag) const {
    for (std::uint64_t callId : owner.engineState().invokes) {
        auto it = invokeCalls_.find(callId);
        if (it != invokeCalls_.end() && it->second.tag == tag) return true;
    }
    return false;
}

void Scheduler::waitFrame(RoutineId id) {
    frameWaits_.push_back({nextSeq_++, frame_, id});
}

void Scheduler::waitSeconds(RoutineId id, float seconds) {
    timedWaits_.push({now_ + static_cast<double>(seconds), nextSeq_++, frame_, id});
}

void Scheduler::waitUntil(RoutineId id, std::function<bool()> predicate) {
    conditionWaits_.push_back({nextSeq_++, frame_, id, std::move(predicate)});
}

void Scheduler::runDue(double now, std::uint64_t frame) {
    setClock(now, frame);

    // Delayed calls first; a call may schedule another, which waits for a later frame.
    std::vector<std::uint64_t> calls;
    while (!invokes_.empty() && invokes_.top().due <= now) {
        calls.push_back(invokes_.top().callId);
        invokes_.pop();
    }
    for (std::uint64_t callId : calls) {
        auto it = invokeCalls_.find(callId);
        if (it == invokeCalls_.end()) continue;  // cancelled
        InvokeCall call = std::move(it->second);
        invokeCalls_.erase(it);
        auto& owned = const_cast<Component*>(call.owner)->engineState().invokes;
        owned.erase(std::remove(owned.begin(), owned.end(), callId), owned.end());
        call.fn();
    }

    // Routines: everything that fell due, resumed in scheduling order. Waits made during
    // this frame wait at least until the next one.
    struct Due {
        std::uint64_t seq;
        RoutineId id;
    };
    std::vector<Due> due;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < frameWaits_.size(); ++i) {
        if (frameWaits_[i].frame < frame)
            due.push_back({frameWaits_[i].seq, frameWaits_[i].id});
        else
            frameWaits_[keep++] = frameWaits_[i];
    }
    frameWaits_.resize(keep);
    std::vector<TimedWait> notYet;
    while (!timedWaits_.empty() && timedWaits_.top().due <= now) {
        TimedWait w = timedWaits_.top();
        timedWaits_.pop();
        if (w.frame < frame)
            due.push_back({w.seq, w.id});
        else
            notYet.push_back(w);
    }
    for (auto& w : notYet) timedWaits_.push(w);
    keep = 0;
    for (std::size_t i = 0; i < conditionWaits_.size(); ++i) {
        ConditionWait& w = conditionWaits_[i];
        bool alive = running_.count(w.id) != 0;
        if (alive && w.frame < frame && w.predicate()) {
            due.push_back({w.seq, w.id});
        } else if (alive) {
            if (keep != i) conditionWaits_[keep] = std::move(w);
            ++keep;
        }
    }
    conditionWaits_.resize(keep);
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.seq < b.seq; });
    for (const Due& d : due) resume(d.id);
}

}  // namespace engine
