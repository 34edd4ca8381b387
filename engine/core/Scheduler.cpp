#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

Scheduler& Scheduler::current() {
    return Engine::current().scheduler();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->waitSeconds(h.promise().id, seconds);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->waitUntil(h.promise().id, predicate);
}

Scheduler::~Scheduler() {
    for (Slot& slot : slots_)
        if (slot.live) slot.handle.destroy();
}

const Scheduler::Slot* Scheduler::slotOf(RoutineId id) const {
    const auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
    if (index == 0 || index > slots_.size()) return nullptr;
    const Slot& slot = slots_[index - 1];
    return slot.live && slot.generation == static_cast<std::uint32_t>(id >> 32) ? &slot : nullptr;
}

// Inlined into the routine step's loops: a resume is the step's innermost work.
[[gnu::always_inline]] inline void Scheduler::resumeSlot(std::uint32_t index,
                                                         std::uint32_t generation) {
    // Slots never shrink and every wait names the slot of a live routine, so the index is in
    // range. A finished routine's slot has a later generation (finish raises it), so an equal
    // generation means this very routine is still live.
    Slot* slot = &slots_[index];
    if (slot->generation != generation || slot->resuming) return;
    slot->resuming = true;
    const Routine::Handle h = slot->handle;
    h.resume();
    // A routine cannot be finished while its step runs (a stop only marks it), but the step
    // may have started routines and so moved the slot storage.
    slot = &slots_[index];
    slot->resuming = false;
    if (h.done() || slot->stopRequested) [[unlikely]]
        finish(idOf(index, generation));
}

void Scheduler::resume(RoutineId id) {
    const auto index = static_cast<std::uint32_t>(id) - 1u;
    if (index >= slots_.size()) return;
    resumeSlot(index, static_cast<std::uint32_t>(id >> 32));
}

RoutineId Scheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slots_.emplace_back();
        index = static_cast<std::uint32_t>(slots_.size() - 1);
    }
    Slot& slot = slots_[index];
    slot.handle = h;
    slot.owner = &owner;
    slot.live = true;
    slot.stopRequested = false;
    slot.resuming = false;
    ++runningCount_;
    RoutineId id = (static_cast<RoutineId>(slot.generation) << 32) | (index + 1u);
    h.promise().id = id;
    h.promise().scheduler = this;
    h.promise().frameWaits = &waits_;
    owner.engineState().routines.push_back(id);
    resume(id);
    return isRunning(id) ? id : 0;
}

void Scheduler::finish(RoutineId id) {
    Slot* slot = slotOf(id);
    if (!slot) return;
    if (Component* owner = slot->owner.get()) {
        auto& owned = owner->engineState().routines;
        owned.erase(std::remove(owned.begin(), owned.end(), id), owned.end());
    }
    Routine::Handle h = slot->handle;
    slot->live = false;
    slot->handle = {};
    slot->owner = Ref<Component>();
    ++slot->generation;
    freeSlots_.push_back(static_cast<std::uint32_t>(id & 0xffffffffu) - 1u);
    --runningCount_;
    h.destroy();
}

void Scheduler::stop(RoutineId id) {
    Slot* slot = slotOf(id);
    if (!slot) return;
    // A routine that stops itself (directly or through a call it made) is destroyed once it
    // has suspended, never while its frame is executing.
    if (slot->resuming) {
        slot->stopRequested = true;
        return;
    }
    finish(id);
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
    invokes_.push(Invoke{now_ + static_cast<double>(seconds), waits_.nextSeq++, callId});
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

void Scheduler::waitSeconds(RoutineId id, float seconds) {
    timedWaits_.push({now_ + static_cast<double>(seconds), waits_.nextSeq++, waits_.frame, id});
}

void Scheduler::waitUntil(RoutineId id, std::function<bool()> predicate) {
    conditionWaits_.push_back({waits_.nextSeq++, waits_.frame, static_cast<std::uint32_t>(id) - 1u,
                               static_cast<std::uint32_t>(id >> 32), std::move(predicate)});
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

    collectDue(frame);
    if (timedDue_.empty() && conditionDue_.empty()) {
        // The usual case needs no merge: frame waits are already in scheduling order.
        for (const FrameWaits::Entry& w : frameDue_) resumeSlot(w.slot, w.generation);
        return;
    }
    // Merge the three lists, each in scheduling order, by sequence number.
    due_.clear();
    std::size_t f = 0, t = 0, c = 0;
    const std::uint64_t none = ~std::uint64_t{0};
    for (;;) {
        std::uint64_t fs = f < frameDue_.size() ? frameDue_[f].seq : none;
        std::uint64_t ts = t < timedDue_.size() ? timedDue_[t].seq : none;
        std::uint64_t cs = c < conditionDue_.size() ? conditionDue_[c].seq : none;
        if (fs == none && ts == none && cs == none) break;
        if (fs < ts && fs < cs) {
            due_.push_back({fs, idOf(frameDue_[f].slot, frameDue_[f].generation)});
            ++f;
        } else if (ts < cs)
            due_.push_back(timedDue_[t++]);
        else
            due_.push_back(conditionDue_[c++]);
    }
    for (const Due& d : due_) resume(d.id);
}

void Scheduler::collectDue(std::uint64_t frame) {
    // Everything that fell due is collected before any routine resumes; waits made during
    // this frame wait at least until the next one. Frame waits are appended in scheduling
    // order, so those made before this frame are a prefix of the list.
    frameDue_.clear();
    std::vector<FrameWaits::Entry>& waits = waits_.list;
    // Usually every wait is from an earlier frame; else find where this frame's begin.
    std::size_t prefix = waits.size();
    if (!waits.empty() && waits.back().frame >= frame) {
        prefix = 0;
        while (prefix < waits.size() && waits[prefix].frame < frame) ++prefix;
    }
    if (prefix == waits.size()) {
        std::swap(frameDue_, waits);
    } else if (prefix > 0) {
        frameDue_.assign(waits.begin(), waits.begin() + static_cast<long>(prefix));
        waits.erase(waits.begin(), waits.begin() + static_cast<long>(prefix));
    }

    timedDue_.clear();
    std::vector<TimedWait> notYet;
    while (!timedWaits_.empty() && timedWaits_.top().due <= now_) {
        TimedWait w = timedWaits_.top();
        timedWaits_.pop();
        if (w.frame < frame)
            timedDue_.push_back({w.seq, w.id});
        else
            notYet.push_back(w);
    }
    for (auto& w : notYet) timedWaits_.push(w);
    // They leave the heap by due time, not scheduling order; waits of one length made
    // together are in order already.
    auto bySeq = [](const Due& a, const Due& b) { return a.seq < b.seq; };
    if (!std::is_sorted(timedDue_.begin(), timedDue_.end(), bySeq))
        std::sort(timedDue_.begin(), timedDue_.end(), bySeq);

    conditionDue_.clear();
    std::size_t keep = 0;
    for (std::size_t i = 0; i < conditionWaits_.size(); ++i) {
        ConditionWait& w = conditionWaits_[i];
        // Generations only grow, so an equal one is the same live routine.
        const bool alive = slots_[w.slot].generation == w.generation;
        if (alive && w.frame < frame && w.predicate()) {
            conditionDue_.push_back({w.seq, idOf(w.slot, w.generation)});
        } else if (alive) {
            if (keep != i) conditionWaits_[keep] = std::move(w);
            ++keep;
        }
    }
    conditionWaits_.resize(keep);
}

}  // namespace engine
