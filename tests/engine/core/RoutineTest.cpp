/*
 * Tests work that components spread over frames: coroutines that wait for a frame, a span of game
 * time or a condition, and delayed method calls. A test component records the frame count, the
 * game time or a name at its steps, and the tests compare these records after a set number of
 * frames. A routine's first step runs inside startRoutine and its later ones inside runFrame.
 * Routines and delayed calls both belong to a component and must end with it, which the later
 * tests check from several sides.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Counts how many routine frames it outlived: proves a stopped routine's locals are freed.
struct FrameGuard {
    // Points into the owning component, so a routine has to be destroyed before its owner's memory
    // is freed. The destructor runs both when a routine finishes and when it is dropped while
    // suspended.
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

class Runner : public Behaviour {
public:
    std::vector<std::uint64_t> frames;  // frame count at each step
    std::vector<double> times;          // game time at each step
    std::vector<std::string> journal;
    int destroyed = 0;
    bool flag = false;
    // Read by StopsItself in its second step. The first step runs before startRoutine has returned
    // the id, so the field cannot hold it yet.
    RoutineId self = 0;

    void mark() {
        frames.push_back(engine().time().frameCount());
        times.push_back(engine().time().time());
    }
    Routine Frames(int n) {
        FrameGuard g{&destroyed};
        mark();
        for (int i = 0; i < n; ++i) {
            co_await WaitFrame{};
            mark();
        }
    }
    Routine Seconds(float s) {
        FrameGuard g{&destroyed};
        mark();
        co_await WaitSeconds{s};
        mark();
    }
    Routine Until() {
        co_await WaitUntil{[this] { return flag; }};
        mark();
    }
    // All three waits are due in the next frame: one frame, zero seconds, or a condition that
    // already holds. The name is taken by value so that the coroutine owns it; a reference could
    // dangle after the first suspension.
    Routine Named(std::string name, int mode) {
        journal.push_back(name + "0");
        if (mode == 0)
            co_await WaitFrame{};
        else if (mode == 1)
            co_await WaitSeconds{0.f};
        else
            co_await WaitUntil{[] { return true; }};
        journal.push_back(name + "1");
    }
    // Marks once in the first step and twice in the second; the fourth mark is never reached. A
    // coroutine may be destroyed only while suspended, so the stop cannot free it on the spot and
    // takes hold at the next co_await.
    Routine StopsItself(bool all) {
        FrameGuard g{&destroyed};
        mark();
        co_await WaitFrame{};
        mark();
        if (all)
            stopAllRoutines();
        else
            stopRoutine(self);
        mark();  // the rest of this step still runs
        co_await WaitFrame{};
        mark();
    }
    void Ping() { journal.push_back("ping"); }
    void Pong() { journal.push_back("pong"); }
    void Again() {
        journal.push_back("again");
        invoke(&Runner::Again, 0.f);  // due next frame at the earliest
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Engine eng;
    // Created through eng, so it must stay declared after it.
    Runner* r = eng.createObject("runner")->addComponent<Runner>();
};

TEST_F(RoutineTest, FirstStepRunsInsideTheCallAndWaitFrameResumesNextFrame) {
    RoutineId id = r->startRoutine(r->Frames(2));
    EXPECT_EQ(r->frames, (std::vector<std::uint64_t>{0}));
    EXPECT_NE(id, 0u);
    // The loop resumes in frames 1 and 2 and then ends, so the third frame has nothing left to
    // resume.
    eng.runFrames(3);
    EXPECT_EQ(r->frames, (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_FALSE(r->hasRoutines());
    EXPECT_EQ(r->destroyed, 1);
    // A routine that ends in its first step reports no id.
    EXPECT_EQ(r->startRoutine(r->Frames(0)), 0u);
}

TEST_F(RoutineTest, AWaitMadeDuringAFrameResumesInTheNextOne) {
    struct Starter : Behaviour {
        Runner* r = nullptr;
        void onUpdate() override {
            // Routines are resumed after the updates of a frame, so a wait made here is already
            // queued when frame 3 gets to them. It must be left alone until frame 4.
            if (engine().time().frameCount() == 3) r->startRoutine(r->Frames(1));
        }
    };
    eng.createObject("s")->addComponent<Starter>()->r = r;
    eng.runFrames(5);
    EXPECT_EQ(r->frames, (std::vector<std::uint64_t>{3, 4}));
}

TEST_F(RoutineTest, WaitSecondsRunsOnScaledTime) {
    eng.time().setTimeScale(0.5f);
    r->startRoutine(r->Seconds(1.f));
    // At half scale a frame adds 1/120 s, so 1 s is reached around frame 120 and 125 frames leave
    // some margin. The upper bound checks that the resume comes less than one scaled frame late.
    eng.runFrames(125);
    ASSERT_EQ(r->times.size(), 2u);
    EXPECT_GE(r->times[1], 1.0);
    EXPECT_LT(r->times[1], 1.0 + 1.0 / 120.0);
}

TEST_F(RoutineTest, TinyTimeScaleFreezesWaits) {
    eng.time().setTimeScale(1e-7f);
    r->startRoutine(r->Seconds(0.5f));
    // These frames add at most 600 / 60 * 1e-7 = 0.000001 s of game time, far below the 0.5 s
    // wait. The 31 frames at full scale add about 0.517 s, one frame more than needed, so rounding
    // cannot decide the result.
    eng.runFrames(600);
    EXPECT_EQ(r->times.size(), 1u);
    eng.time().setTimeScale(1.f);
    eng.runFrames(31);
    EXPECT_EQ(r->times.size(), 2u);
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstStepThePredicateHolds) {
    r->startRoutine(r->Until());
    eng.runFrames(3);
    EXPECT_TRUE(r->frames.empty());
    // Set between frames 3 and 4, so frame 4 is the first whose check can see it. Until leaves no
    // mark before its wait, which is why the record was empty so far.
    r->flag = true;
    eng.runFrame();
    EXPECT_EQ(r->frames, (std::vector<std::uint64_t>{4}));
}

TEST_F(RoutineTest, DueRoutinesResumeInTheOrderTheyWereScheduled) {
    r->startRoutine(r->Named("a", 1));
    r->startRoutine(r->Named("b", 0));
    r->startRoutine(r->Named("c", 1));
    r->startRoutine(r->Named("d", 2));
    r->startRoutine(r->Named("e", 0));
    // Frame, time and condition waits are mixed here. If each kind were resumed as a group, b and
    // e would come out next to each other.
    eng.runFrame();
    EXPECT_EQ(r->journal, (std::vector<std::string>{"a0", "b0", "c0", "d0", "e0", "a1", "b1", "c1",
                                                    "d1", "e1"}));
}

TEST_F(RoutineTest, AFinishedRoutinesIdNeverNamesALaterOne) {
    RoutineId first = r->startRoutine(r->Frames(1));
    eng.runFrames(2);
    ASSERT_FALSE(eng.scheduler().isRunning(first));
    RoutineId second = r->startRoutine(r->Frames(5));  // takes the freed slot
    EXPECT_NE(first, second);
    EXPECT_FALSE(eng.scheduler().isRunning(first));
    r->stopRoutine(first);  // a stale id stops nothing
    EXPECT_TRUE(eng.scheduler().isRunning(second));
}

TEST_F(RoutineTest, AStoppedRoutinesWaitDoesNotResumeTheRoutineTakingItsSlot) {
    for (int mode : {0, 2}) {  // a frame wait, a condition wait
        SCOPED_TRACE(mode);
        r->journal.clear();
        RoutineId old = r->startRoutine(r->Named("old", mode));
        // Stopped while its wait is still pending. A leftover wait that went by slot number alone
        // could reach the newcomer, and the second frame gives it time to do so.
        r->stopRoutine(old);
        r->startRoutine(r->Named("new", 0));  // the same slot, waiting a frame
        eng.runFrame();
        eng.runFrame();
        EXPECT_EQ(r->journal, (std::vector<std::string>{"old0", "new0", "new1"}));
    }
}

TEST_F(RoutineTest, StopOneOrAll) {
    RoutineId a = r->startRoutine(r->Frames(10));
    r->startRoutine(r->Seconds(0.1f));
    r->stopRoutine(a);
    EXPECT_EQ(r->destroyed, 1);
    EXPECT_TRUE(r->hasRoutines());
    r->stopRoutine(a);  // stopping twice is harmless
    r->stopAllRoutines();
    EXPECT_FALSE(r->hasRoutines());
    EXPECT_EQ(r->destroyed, 2);
    // 20 frames last 0.33 s, past the 0.1 s wait and the ten frame waits, so a routine that
    // survived would have left more marks.
    eng.runFrames(20);
    EXPECT_EQ(r->frames.size(), 2u);  // only the two first steps ran
}

TEST_F(RoutineTest, ARoutineThatStopsItself) {
    for (bool all : {false, true}) {
        SCOPED_TRACE(all);
        r->frames.clear();
        r->destroyed = 0;
        r->self = r->startRoutine(r->StopsItself(all));
        eng.runFrames(3);
        EXPECT_EQ(r->frames.size(), 3u);
        EXPECT_EQ(r->destroyed, 1);
        EXPECT_FALSE(r->hasRoutines());
    }
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner) {
    r->startRoutine(r->Frames(100));
    eng.runFrame();
    // The destroy is only queued, so the guard has not fired yet. After the next frame r points to
    // freed memory, which is why the test then asks the scheduler and reads nothing through r.
    eng.destroy(r->object());
    EXPECT_EQ(r->destroyed, 0);
    eng.runFrame();  // its step in this frame still runs; the destroy comes after
    EXPECT_EQ(eng.scheduler().runningCount(), 0u);
    eng.runFrames(2);  // nothing resumes into freed memory (the sanitizer build checks)
}

TEST(RoutineOwner, AStepThatClosesItsOwnersSceneEndsTheRoutineCleanly) {
    struct Closer : Behaviour {
        int* steps = nullptr;
        Routine Go() {
            int* counter = steps;  // the owner is gone once the scene closes
            co_await WaitFrame{};
            ++*counter;
            // Closes the scene from inside the routine's own step, so the owner is destroyed while
            // its coroutine is executing. The step runs on to the next co_await without touching a
            // member and is ended there, which leaves steps at 1.
            Engine::current().scenes().openNow("Next");
            co_await WaitFrame{};
            ++*counter;
        }
    };
    int steps = 0;
    Engine eng;
    eng.scenes().setBuild({{"First",
                            [&](Scene& s) {
                                auto* c = s.createObject("closer")->addComponent<Closer>();
                                c->steps = &steps;
                            }},
                           {"Next", nullptr}});
    eng.scenes().openNow("First");
    auto* closer = eng.findFirst<Closer>();
    // The builder has already set steps. That matters because Go copies the pointer in its first
    // step, inside this call.
    closer->startRoutine(closer->Go());
    eng.runFrames(3);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(eng.scheduler().runningCount(), 0u);
}

TEST(RoutineOwner, WorkScheduledByADestroyCallbackIsDropped) {
    struct Stubborn : Behaviour {
        int* runs = nullptr;
        void Later() { ++*runs; }
        Routine Loop() {
            int* counter = runs;
            for (;;) {
                co_await WaitFrame{};
                ++*counter;
            }
        }
        // Both pieces of work are scheduled while the owner is being torn down. The first step of
        // Loop copies the pointer while the owner still exists; if either piece survived, a later
        // frame would raise the count.
        void onDestroy() override {
            invoke(&Stubborn::Later, 0.f);
            startRoutine(Loop());
        }
    };
    // The owner goes either with its whole object or alone, and both ways have to drop the late
    // work.
    for (bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject);
        int runs = 0;
        Engine eng;
        auto* s = eng.createObject("s")->addComponent<Stubborn>();
        s->runs = &runs;
        eng.runFrame();
        if (wholeObject)
            eng.destroy(s->object());
        else
            eng.destroy(s);
        eng.runFrames(3);
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(eng.scheduler().runningCount(), 0u);
    }
}

TEST_F(RoutineTest, DelayedCallsRunOnScaledTimeOnce) {
    eng.time().setTimeScale(2.f);
    r->invoke(&Runner::Ping, 0.5f);
    EXPECT_TRUE(r->isInvoking(&Runner::Ping));
    EXPECT_FALSE(r->isInvoking(&Runner::Pong));
    // At double scale a frame adds 1/30 s, so the call is due after 15 frames instead of 30.
    eng.runFrames(14);  // 0.4667 s of game time
    EXPECT_TRUE(r->journal.empty());
    eng.runFrame();  // 0.5
    EXPECT_EQ(r->journal, std::vector<std::string>{"ping"});
    EXPECT_FALSE(r->isInvoking());
    eng.runFrames(30);
    EXPECT_EQ(r->journal.size(), 1u);
}

TEST_F(RoutineTest, CancelOneOperationOrAll) {
    r->invoke(&Runner::Ping, 0.1f);
    r->invoke(&Runner::Pong, 0.1f);
    r->invoke(&Runner::Ping, 0.2f);
    // Cancelling by method drops both Ping calls, at 0.1 and 0.2 s, and leaves Pong. The 20
    // frames, 0.33 s, outlast either delay.
    r->cancelInvoke(&Runner::Ping);
    EXPECT_FALSE(r->isInvoking(&Runner::Ping));
    EXPECT_TRUE(r->isInvoking(&Runner::Pong));
    eng.runFrames(20);
    EXPECT_EQ(r->journal, std::vector<std::string>{"pong"});
    r->invoke(&Runner::Ping, 0.1f);
    r->cancelInvokes();
    EXPECT_FALSE(r->isInvoking());
    eng.runFrames(20);
    EXPECT_EQ(r->journal.size(), 1u);
}

TEST_F(RoutineTest, ADelayedCallScheduledByOneWaitsForALaterFrame) {
    // Again queues itself with no delay while delayed calls are being run. Picked up in the same
    // pass it would repeat without end; held back, it gives one entry per frame.
    r->invoke(&Runner::Again, 0.f);
    eng.runFrames(3);
    EXPECT_EQ(r->journal.size(), 3u);
    r->cancelInvokes();
}

TEST_F(RoutineTest, DelayedCallsOfADestroyedOwnerNeverRun) {
    r->invoke(&Runner::Ping, 0.05f);
    // Takes effect at the end of the first frame, at 0.017 s, while the call is due at 0.05 s. The
    // call would outlast its target if removing the owner did not drop it.
    eng.destroy(r->object());
    eng.runFrames(10);  // would call into freed memory (the sanitizer build checks)
    EXPECT_EQ(eng.findObject("runner"), nullptr);
}

}  // namespace
}  // namespace engine
