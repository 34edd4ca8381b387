/*
 * Drives a real engine frame by frame and checks when components get their callbacks, when
 * destroyed objects go away, and how switching objects on and off affects both. Several tests
 * attach a component that appends tagged entries to a shared journal, run some frames and compare
 * the journal with an exact sequence, clearing it in between so that a comparison covers one
 * stretch. Creation and enabling happen inside the call that causes them, while starts and updates
 * wait for a frame and destruction waits for a frame's end. The last test covers hooks that change
 * their own list while it is being run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes every callback it gets into a shared journal, tagged with its name.
class Probe : public Behaviour {
public:
    Probe(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFixedUpdate() override { note("fixed"); }
    void onUpdate() override {
        // Counted apart from the journal, so the total survives the clears between the stages of a
        // test.
        ++updates;
        note("update");
    }
    void onLateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    int updates = 0;

private:
    void note(const char* what) { journal_->push_back(tag_ + "." + what); }
    // Borrowed, not owned. The tests declare the journal before the engine, so it outlives probes
    // that are still alive when the engine is torn down.
    Journal* journal_;
    std::string tag_;
};

// Classes that override some frame hooks and not others: the engine must register exactly
// the overridden ones.
struct Calls {
    // Several components share one tally, so a count is a sum over them; which class contributed
    // shows only in the masks.
    int update = 0, fixed = 0, late = 0;
};
class UpdateOnly : public Behaviour {
public:
    explicit UpdateOnly(Calls* c) : calls(c) {}
    void onUpdate() override { ++calls->update; }
    Calls* calls;
};
class LateOnly : public Behaviour {
public:
    explicit LateOnly(Calls* c) : calls(c) {}
    void onLateUpdate() override { ++calls->late; }
    Calls* calls;
};
class FixedOnly : public Behaviour {
public:
    explicit FixedOnly(Calls* c) : calls(c) {}
    void onFixedUpdate() override { ++calls->fixed; }
    Calls* calls;
};
// Declares no hook itself. The override sits in the base class, and registration has to find it
// there too.
class InheritsUpdate : public UpdateOnly {
public:
    using UpdateOnly::UpdateOnly;
};
// A start is not a frame hook, so this class must end up with an empty mask and still be started
// once.
class NoFrameHooks : public Behaviour {
public:
    void onStart() override { ++starts; }
    int starts = 0;
};

// With the default 1/60 s the first frame has no fixed step and the second has one, since 2/60 =
// 0.033 passes 0.02. This setting removes that unevenness, so a test can expect one "fixed" entry
// in each frame.
EngineSettings stepPerFrame() {
    EngineSettings s;
    s.frameTime = 0.02f;  // exactly one fixed step per frame
    return s;
}

TEST(Lifecycle, SceneActivationCreatesAllBeforeAnyEnableAndStartsBeforeFirstUpdate) {
    Journal j;
    Engine eng;
    // The expected journals depend on the order of creation here: callbacks follow it, and a
    // child's component comes after those of its parent.
    eng.scenes().setBuild({{"A", [&](Scene& s) {
                                SceneObject* a = s.createObject("a");
                                a->addComponent<Probe>(&j, "a1");
                                a->addComponent<Probe>(&j, "a2");
                                a->createChild("b")->addComponent<Probe>(&j, "b1");
                                SceneObject* off = s.createObject("off");
                                // Switched off before the component is added, so c1 gets no
                                // callback at all, not even its creation.
                                off->setActive(false);
                                off->addComponent<Probe>(&j, "c1");
                            }}});
    eng.scenes().openNow("A");
    EXPECT_EQ(
        j, (Journal{"a1.create", "a2.create", "b1.create", "a1.enable", "a2.enable", "b1.enable"}));
    j.clear();
    eng.runFrame();
    // 1/60 s is less than one fixed step: no fixed callbacks in the first frame.
    EXPECT_EQ(j, (Journal{"a1.start", "a2.start", "b1.start", "a1.update", "a2.update", "b1.update",
                          "a1.late", "a2.late", "b1.late"}));
    j.clear();
    eng.runFrame();
    EXPECT_EQ(std::count(j.begin(), j.end(), "a1.start"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "c1.create"), 0);
}

TEST(Lifecycle, FrameOrder) {
    Journal j;
    Engine eng(stepPerFrame());
    SceneObject* o = eng.createObject("o");
    // Overrides no hook, so what it writes comes from its routine and its delayed call alone.
    // Ticks waits before its first write, which keeps the step run inside startRoutine out of the
    // journal.
    struct Driver : Behaviour {
        Journal* j = nullptr;
        void Delayed() { j->push_back("invoke"); }
        Routine Ticks() {
            for (;;) {
                co_await WaitFrame{};
                j->push_back("routine");
            }
        }
    };
    o->addComponent<Probe>(&j, "p");
    auto* d = o->addComponent<Driver>();
    d->j = &j;
    d->startRoutine(d->Ticks());
    // Game time is 0.02 after the first frame and 0.04 after the second, so 0.03 is first passed
    // in the second. Delayed calls then run between the updates and the routine steps.
    d->invoke(&Driver::Delayed, 0.03f);  // due in the second frame
    eng.addGuiHook([&] { j.push_back("gui"); });
    eng.addFrameEndHook([&] { j.push_back("end"); });
    // Drops the create and enable entries that addComponent wrote.
    j.clear();
    // Due starts come before the fixed steps, so a new component steps in its first frame.
    eng.runFrame();
    EXPECT_EQ(j, (Journal{"p.start", "p.fixed", "p.update", "routine", "p.late", "gui", "end"}));
    j.clear();
    eng.runFrame();
    EXPECT_EQ(j, (Journal{"p.fixed", "p.update", "invoke", "routine", "p.late", "gui", "end"}));
}

// Five components share one object, so a hook registered for the wrong class would show up in a
// count or a mask. Over 5 frames the two classes that update give 2 * 5 = 10 calls.
TEST(Lifecycle, OnlyOverriddenFrameHooksAreCalled) {
    Calls calls;
    Engine eng(stepPerFrame());
    SceneObject* o = eng.createObject("o");
    auto* u = o->addComponent<UpdateOnly>(&calls);
    auto* l = o->addComponent<LateOnly>(&calls);
    auto* f = o->addComponent<FixedOnly>(&calls);
    auto* i = o->addComponent<InheritsUpdate>(&calls);
    auto* n = o->addComponent<NoFrameHooks>();
    eng.runFrames(5);
    EXPECT_EQ(calls.update, 10);  // UpdateOnly and InheritsUpdate
    EXPECT_EQ(calls.late, 5);
    EXPECT_EQ(calls.fixed, 5);  // registered at start, before the first frame's fixed step
    EXPECT_EQ(n->starts, 1);
    // The registration masks themselves, for the hooks a call count cannot see.
    EXPECT_EQ(u->engineState().callbacks, Component::kUpdate);
    EXPECT_EQ(l->engineState().callbacks, Component::kLateUpdate);
    EXPECT_EQ(f->engineState().callbacks, Component::kFixedUpdate);
    EXPECT_EQ(i->engineState().callbacks, Component::kUpdate);
    EXPECT_EQ(n->engineState().callbacks, 0);
}

TEST(Lifecycle, ComponentAddedAtRunTimeIsCreatedAtOnceAndStartsNextFrame) {
    Journal j;
    Engine eng;
    SceneObject* o = eng.createObject("o");
    // Adds a probe from inside its own update, while the engine is running update callbacks. The
    // flag keeps it to one probe over both frames.
    struct Spawner : Behaviour {
        Journal* j = nullptr;
        bool done = false;
        void onUpdate() override {
            if (done) return;
            done = true;
            j->push_back("spawn");
            object()->addComponent<Probe>(j, "n");
            j->push_back("spawned");
        }
    };
    o->addComponent<Spawner>()->j = &j;
    eng.runFrame();
    // Frame hooks are registered at start, so not even its late update runs this frame.
    EXPECT_EQ(j, (Journal{"spawn", "n.create", "n.enable", "spawned"}));
    j.clear();
    // Game time reaches 2/60 s in this frame, past the 0.02 s step, which is why one fixed entry
    // appears.
    eng.runFrame();
    EXPECT_EQ(j, (Journal{"n.start", "n.fixed", "n.update", "n.late"}));
}

TEST(Lifecycle, InstantiateCreatesTheWholeTemplateBeforeEnabling) {
    Journal j;
    Engine eng;
    ObjectTemplate t{"car", [&](SceneObject& root) {
                         root.addComponent<Probe>(&j, "body");
                         root.createChild("wheel")->addComponent<Probe>(&j, "wheel");
                         root.setPosition({9, 9, 9});
                     }};
    // Callbacks are held back until the builder has returned. If they ran as components were
    // added, body.enable would come before wheel.create.
    SceneObject* car = eng.instantiate(t, {1, 2, 3}, math::euler(0, 90, 0));
    EXPECT_EQ(j, (Journal{"body.create", "wheel.create", "body.enable", "wheel.enable"}));
    EXPECT_EQ(car->position(), Vec3(1, 2, 3));  // the requested pose wins over the builder's
    EXPECT_NEAR(car->eulerAngles().y, 90.f, 1e-3f);
}

TEST(Destroy, TakesEffectAtTheEndOfTheFrame) {
    Journal j;
    Engine eng;
    SceneObject* victim = eng.createObject("victim");
    victim->addComponent<Probe>(&j, "v");
    victim->createChild("child")->addComponent<Probe>(&j, "c");
    // Handles are taken while both objects live, because a raw pointer cannot be asked later
    // whether its object is gone.
    Ref<SceneObject> victimRef(victim), childRef(victim->child(0));
    // Asks for the destroy in its update and looks again in the late update of the same frame,
    // where the handle must still be live. The test runs a single frame, so target.get() has an
    // object to return when it is called.
    struct Killer : Behaviour {
        Ref<SceneObject> target;
        bool seenInLate = false;
        void onUpdate() override { engine().destroy(target.get()); }
        void onLateUpdate() override { seenInLate = static_cast<bool>(target); }
    };
    auto* k = eng.createObject("killer")->addComponent<Killer>();
    k->target = victim;
    bool aliveAtFrameEnd = true;
    // Frame-end hooks run after the pending destroys, so this reads false although the victim was
    // still there in the late update.
    eng.addFrameEndHook([&] { aliveAtFrameEnd = static_cast<bool>(victimRef); });
    eng.runFrame();
    EXPECT_TRUE(k->seenInLate);
    EXPECT_FALSE(aliveAtFrameEnd);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    // Disable for all before any destroy; the callbacks ran after the object's late update.
    Journal tail(j.end() - 4, j.end());
    // Within each phase the parent comes before the child, and destroying the parent was enough to
    // take the child along.
    EXPECT_EQ(tail, (Journal{"v.disable", "c.disable", "v.destroy", "c.destroy"}));
    EXPECT_EQ(eng.findObject("victim"), nullptr);
}

TEST(Destroy, RemovingAComponentKeepsTheObject) {
    Journal j;
    Engine eng;
    SceneObject* o = eng.createObject("o");
    auto* p = o->addComponent<Probe>(&j, "p");
    Ref<Probe> ref(p);
    eng.runFrame();
    // Called between frames, so the component stays allocated until the end of the next one,
    // although getComponent stops returning it at once. A raw pointer to it is good for that
    // stretch and no longer.
    eng.destroy(p);
    EXPECT_EQ(o->getComponent<Probe>(), nullptr);  // already hidden from lookups
    EXPECT_TRUE(ref);
    eng.runFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(j.back(), "p.destroy");
    EXPECT_TRUE(o->components().empty());
    j.clear();
    eng.runFrames(2);
    EXPECT_TRUE(j.empty());
}

TEST(Destroy, RecycledSlotNeverRevivesAnOldHandle) {
    Engine eng;
    SceneObject* first = eng.createObject("first");
    Ref<SceneObject> old(first);
    const std::uint32_t slot = first->slot();
    eng.destroy(first);
    eng.runFrame();
    SceneObject* second = eng.createObject("second");
    // An ASSERT because the rest proves nothing unless the slot is reused. Both handles then name
    // the same slot, so lookup and comparison have to rely on something beyond the slot number.
    ASSERT_EQ(second->slot(), slot);  // the registry hands the freed slot out again
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_EQ(Ref<SceneObject>(second).get(), second);
    EXPECT_FALSE(old == Ref<SceneObject>(second));
}

TEST(Activation, InactiveObjectsGetNoCallbacksAndKeepState) {
    Journal j;
    Engine eng(stepPerFrame());
    SceneObject* parent = eng.createObject("parent");
    SceneObject* child = parent->createChild("child");
    auto* p = child->addComponent<Probe>(&j, "p");
    eng.runFrames(2);
    ASSERT_EQ(p->updates, 2);
    j.clear();
    // The switch is thrown on the parent while the probe sits on the child, so the child's own
    // flag stays true and only its state in the hierarchy changes. The disable is delivered inside
    // this call.
    parent->setActive(false);
    EXPECT_EQ(j, Journal{"p.disable"});
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(p->isActiveAndEnabled());
    j.clear();
    eng.runFrames(3);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(p->updates, 2);
    EXPECT_EQ(eng.findObject("child"), nullptr);
    // Three frames passed while inactive, yet a single fixed step follows: missed steps are not
    // made up, and updates goes from 2 to 3.
    parent->setActive(true);
    eng.runFrame();
    // Enabled again; created and started only once.
    EXPECT_EQ(j, (Journal{"p.enable", "p.fixed", "p.update", "p.late"}));
    EXPECT_EQ(p->updates, 3);
}

TEST(Activation, ObjectsInactiveAtCreationAreCreatedWhenFirstActivated) {
    Journal j;
    Engine eng;
    SceneObject* parent = eng.createObject("parent");
    parent->setActive(false);
    parent->createChild("child")->addComponent<Probe>(&j, "p");
    eng.runFrame();
    EXPECT_TRUE(j.empty());
    // The child's own flag was true already. Creation depends on the whole chain above it, so it
    // waits for the parent, and then runs inside that setActive call without needing a frame.
    parent->child(0)->setActive(true);  // still under an inactive parent
    EXPECT_TRUE(j.empty());
    parent->setActive(true);
    EXPECT_EQ(j, (Journal{"p.create", "p.enable"}));
    eng.runFrame();
    EXPECT_EQ(j[2], "p.start");
}

TEST(Activation, DisabledComponentStartsOnlyWhenEnabled) {
    Journal j;
    Engine eng;
    SceneObject* o = eng.createObject("o");
    auto* p = o->addComponent<Probe>(&j, "p");
    // addComponent has already delivered the enable, but the start is still owed. It stays owed
    // over the two disabled frames and comes after the second enable, ahead of the first fixed
    // step.
    p->setEnabled(false);
    eng.runFrames(2);
    EXPECT_EQ(j, (Journal{"p.create", "p.enable", "p.disable"}));
    j.clear();
    p->setEnabled(true);
    eng.runFrame();
    EXPECT_EQ(j, (Journal{"p.enable", "p.start", "p.fixed", "p.update", "p.late"}));
}

TEST(Activation, DeactivationEndsRoutinesForGood) {
    Engine eng;
    struct Ticker : Behaviour {
        int ticks = 0;
        Routine Tick() {
            for (;;) {
                ++ticks;
                co_await WaitFrame{};
            }
        }
    };
    SceneObject* o = eng.createObject("o");
    auto* t = o->addComponent<Ticker>();
    t->startRoutine(t->Tick());
    eng.runFrames(2);
    // The count goes up before the wait, so there is one tick inside startRoutine and one in each
    // of the two frames: 1 + 2 = 3.
    EXPECT_EQ(t->ticks, 3);
    o->setActive(false);
    EXPECT_FALSE(t->hasRoutines());
    eng.runFrames(2);
    // Switching the object on again does not resume the routine, so code that needs it after a
    // reactivation has to start a new one.
    o->setActive(true);
    eng.runFrames(2);
    EXPECT_EQ(t->ticks, 3);
}

TEST(Activation, ReparentingUnderAnInactiveObjectDisables) {
    Journal j;
    Engine eng;
    SceneObject* off = eng.createObject("off");
    off->setActive(false);
    SceneObject* o = eng.createObject("o");
    o->addComponent<Probe>(&j, "p");
    j.clear();
    // No frame runs in this test: setParent itself works out the new active state and delivers the
    // callback. A null parent makes the object a root again, which lifts the inactive parent's
    // effect.
    o->setParent(off);
    EXPECT_EQ(j, Journal{"p.disable"});
    o->setParent(nullptr);
    EXPECT_EQ(j, (Journal{"p.disable", "p.enable"}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(FrameHooks, AHookMayRemoveItselfOrAddAnotherWhileRunning) {
    Engine eng;
    std::vector<std::string> calls;
    int once = 0;
    struct Payload {
        std::string text = std::string(64, 'x');  // heap-held, so a freed hook is noticed
    };
    // The id is captured by reference because it is not known until addFrameEndHook returns; the
    // hook reads it later, when it runs.
    once = eng.addFrameEndHook([&, p = Payload{}] {
        // From here on the hook is off the list, and the additions below can move the list's
        // storage, yet p is still read afterwards. The running callable has to stay alive until it
        // returns, or the length would come from freed memory.
        eng.removeFrameEndHook(once);
        for (int i = 0; i < 16; ++i) eng.addFrameEndHook([] {});  // grows the list under it
        calls.push_back("once" + std::to_string(p.text.size()));
    });
    eng.addFrameEndHook([&] { calls.push_back("every"); });
    int gui = 0;
    gui = eng.addGuiHook([&, p = Payload{}] {
        eng.removeGuiHook(gui);
        calls.push_back("gui" + std::to_string(p.text.size()));
    });
    eng.runFrames(2);
    // Over two frames the hooks that remove themselves run once and the lasting one twice. The gui
    // entry leads because gui hooks run before frame-end hooks.
    EXPECT_EQ(calls, (std::vector<std::string>{"gui64", "once64", "every", "every"}));
}

}  // namespace
}  // namespace engine
