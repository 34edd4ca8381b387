/*
 * Drives the game loop and the life of components: a frame runs due starts, fixed steps, updates,
 * scheduled work, late updates, GUI passes and then the queued destroys. A component goes from
 * creation to enabling, waits in a queue for its start, and only then enters the callback lists
 * its flags ask for. Those lists hold raw pointers whose index is stored in the component, so
 * leaving one blanks the entry and the end of the frame closes the gaps. Lifecycle walks that run
 * callbacks hold handles instead, since a callback may destroy what comes next.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(EngineSettings settings) : settings_(std::move(settings)), scenes_(*this) {
    // Engines nest like a stack: the one that was current is kept here and put back by the
    // destructor, so they must be destroyed in reverse order of construction.
    previous_ = gCurrent;
    gCurrent = this;
    time_.setFixedStep(settings_.fixedStep);
    if (!settings_.preferencesPath.empty()) preferences_.open(settings_.preferencesPath);
}

Engine::~Engine() {
    // Close every scene with its callbacks while the engine is still current.
    for (auto& s : scenes_.openScenes())
        while (!s->roots().empty()) destroyNow(s->rootStorage().back().get());
    Scene& persistent = scenes_.persistentScene();
    while (!persistent.roots().empty()) destroyNow(persistent.rootStorage().back().get());
    Scene& untitled = scenes_.activeScene();
    while (!untitled.roots().empty()) destroyNow(untitled.rootStorage().back().get());
    // Physics goes only after the scenes are emptied, so disable and destroy callbacks can still
    // reach it. Preferences are saved after that, to include what those callbacks wrote.
    physics_.reset();
    preferences_.save();
    gCurrent = previous_;
}

Engine& Engine::current() {
    return *gCurrent;
}
bool Engine::hasCurrent() {
    return gCurrent != nullptr;
}

// ---- the frame ----

void Engine::runFrame() {
    runFrame(settings_.frameTime);
}

void Engine::runFrame(float unscaledDelta) {
    // 1. Input.
    time_.beginFrame(unscaledDelta);
    scheduler_.setClock(time_.time(), time_.frameCount());
    input_.beginFrame();

    // 2. Starts that are due, so no component gets a step or a contact before its start.
    runStarts();

    // 3. Fixed steps on scaled time; starts that fell due in a step run before the next.
    const float step = time_.fixedStep();
    // Carries unspent time between frames. With a 0.02 step and 1/60 frames at normal speed, the
    // first frame reaches 0.0167 and takes no step; the second reaches 0.0333, takes one and
    // leaves 0.0133.
    fixedAccumulator_ += time_.deltaTime();
    int steps = 0;
    while (fixedAccumulator_ >= step && steps < settings_.maxFixedStepsPerFrame) {
        runStarts();
        time_.setInFixedStep(true);
        // The count is read once, so components that join during the loop wait for the next step.
        // Entries blanked by a component that left are skipped.
        for (std::size_t i = 0, n = fixedList_.size(); i < n; ++i)
            if (Component* c = fixedList_[i]) c->onFixedUpdate();
        if (physics_) {
            physics_->step(step);
            physics_->deliverContacts();
        }
        time_.setInFixedStep(false);
        fixedAccumulator_ -= step;
        ++steps;
    }
    // At the cap, whole steps still owed are dropped so that a slow frame does not pile up work
    // for later ones; only the fraction stays. With a step of 0.02 and a cap of 8, a frame of 0.25
    // s runs 0.16, leaves 0.09 and keeps 0.01.
    if (steps == settings_.maxFixedStepsPerFrame)
        fixedAccumulator_ = std::fmod(fixedAccumulator_, step);

    // 4. Starts still due, then frame updates.
    runStarts();
    for (std::size_t i = 0, n = updateList_.size(); i < n; ++i)
        if (Component* c = updateList_[i]) c->onUpdate();

    // 5. Delayed calls and timed routines.
    scheduler_.runDue(time_.time(), time_.frameCount());

    // 6. Late updates (animators evaluate here too).
    for (std::size_t i = 0, n = lateList_.size(); i < n; ++i)
        if (Component* c = lateList_[i]) c->onLateUpdate();

    // 7. GUI passes.
    gui_.beginFrame(screenSize_);
    for (int pass = 0; pass < settings_.guiPassesPerFrame; ++pass) runGuiPass();

    // 8. End of frame.
    processDestroys();
    // List compaction stays last: destroys and hooks can still blank entries, and by then this
    // frame's loops over the lists are done.
    scenes_.endOfFrame();
    runHooks(frameEndHooks_);
    compactLists();
}

void Engine::runGuiPass() {
    gui_.beginPass();
    for (std::size_t i = 0, n = guiList_.size(); i < n; ++i)
        if (Component* c = guiList_[i]) c->onGUI();
    runHooks(guiHooks_);
    gui_.endPass();
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count; ++i) runFrame();
}

void Engine::runSeconds(double scaledSeconds) {
    // A frozen game would never get there: give up after the frames that a time scale of
    // 0.01 would need.
    const double until = time_.time() + scaledSeconds;
    // For 1 s at 1/60 per frame the cap is 60 * 100 + 1 = 6001 frames. The small tolerance in the
    // loop test keeps rounding in the summed time from costing an extra frame.
    const double cap = std::ceil(scaledSeconds / settings_.frameTime) * 100.0 + 1.0;
    int frames = 0;
    do {
        runFrame();
        ++frames;
    } while (time_.time() < until - 1e-9 && frames < cap);
}

// ---- objects ----

SceneObject* Engine::createObject(std::string name) {
    return scenes_.activeScene().createObject(std::move(name));
}

SceneObject* Engine::createObject(std::string name, SceneObject* parent) {
    if (!parent) return createObject(std::move(name));
    return parent->createChild(std::move(name));
}

SceneObject* Engine::instantiate(const ObjectTemplate& tmpl, const Vec3& position,
                                 const Quat& rotation, SceneObject* parent) {
    // The batch holds back creation callbacks until the builder is done and the pose is final, so
    // onCreate sees the whole tree in place. In a scene not yet activated, componentAdded()
    // returns before batching and the activation creates them instead.
    beginBatch();
    SceneObject* root = createObject(tmpl.name, parent);
    root->setPosition(position);
    root->setRotation(rotation);
    if (tmpl.build) tmpl.build(*root);
    // The template may have moved the root; the requested pose wins.
    root->setPosition(position);
    root->setRotation(rotation);
    endBatch();
    return root;
}

void Engine::destroy(SceneObject* object) {
    if (!object || object->destroyPending()) return;
    object->markDestroyPending();
    destroyObjects_.emplace_back(object);
}

void Engine::destroy(Component* component) {
    if (!component || component->engineState().destroyPending) return;
    component->engineState().destroyPending = true;
    destroyComponents_.emplace_back(component);
}

void Engine::keepAcrossLoads(SceneObject* object) {
    if (!object) return;
    SceneObject* root = object->root();
    Scene& target = scenes_.persistentScene();
    if (root->scene() == &target) return;
    if (root->scene() && !root->scene()->activated()) {
        // Marked by a builder: it moves once its scene activates, so it is created with it.
        keepOnActivation_.emplace_back(root);
        return;
    }
    // Ownership passes from the old list to the persistent scene's. The scene pointer has to
    // follow through the whole subtree, because freeRetired() finds a root's storage through its
    // scene.
    std::unique_ptr<SceneObject> owned = root->detachFromParent();
    if (!owned) return;
    owned->setSceneRecursive(&target);
    target.rootStorage().push_back(std::move(owned));
}

SceneObject* Engine::findObject(std::string_view name) {
    for (auto& s : scenes_.openScenes())
        if (SceneObject* o = s->findActive(name)) return o;
    if (SceneObject* o = scenes_.persistentScene().findActive(name)) return o;
    return scenes_.openScenes().empty() ? scenes_.activeScene().findActive(name) : nullptr;
}

Camera* Engine::mainCamera() {
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled() && c->object()->compareTag("MainCamera")) return c;
    return nullptr;
}

void Engine::registerCamera(Camera* c) {
    cameras_.push_back(c);
}
void Engine::unregisterCamera(Camera* c) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
}

// ---- application ----

void Engine::setApplicationPaused(bool paused) {
    appPaused_ = paused;
    std::vector<Ref<Component>> targets;
    // Targets are gathered before any callback runs, since a callback may create or destroy
    // objects and upset the walk; the handles skip those destroyed meanwhile.
    forEachOpenObject([&](SceneObject* o) {
        if (!o->activeInHierarchy()) return;
        for (auto& c : o->components())
            if (c->enabled() && c->engineState().created) targets.emplace_back(c.get());
    });
    for (auto& r : targets)
        if (Component* c = r.get()) c->onApplicationPause(paused);
    if (paused) preferences_.save();
}

void Engine::quit() {
    quitRequested_ = true;
    preferences_.save();
}

void Engine::openUrl(std::string url) {
    Log::info("Opening link {}", url);
    openedUrls_.push_back(std::move(url));
}

int Engine::addFrameEndHook(std::function<void()> hook) {
    // Both hook lists draw ids from one counter that starts at 1, leaving 0 free as the mark of a
    // removed hook.
    frameEndHooks_.emplace_back(nextHookId_, std::move(hook));
    return nextHookId_++;
}

void Engine::removeFrameEndHook(int id) {
    removeHook(frameEndHooks_, id);
}

int Engine::addGuiHook(std::function<void()> hook) {
    guiHooks_.emplace_back(nextHookId_, std::move(hook));
    return nextHookId_++;
}

void Engine::removeGuiHook(int id) {
    removeHook(guiHooks_, id);
}

void Engine::runHooks(HookList& hooks) {
    // Counts nested passes, since a hook may itself trigger one. Only the outermost pass sweeps
    // out marked hooks, and it sweeps both lists because a hook in one may have removed a hook in
    // the other.
    ++hookPasses_;
    // The size is read anew each time, so a hook added to this list during the pass still runs in
    // it.
    for (std::size_t i = 0; i < hooks.size(); ++i)
        if (hooks[i].first != 0) hooks[i].second();
    if (--hookPasses_ > 0 || !hooksMarked_) return;
    hooksMarked_ = false;
    auto removed = [](const auto& h) { return h.first == 0; };
    std::erase_if(frameEndHooks_, removed);
    std::erase_if(guiHooks_, removed);
}

void Engine::removeHook(HookList& hooks, int id) {
    for (auto& h : hooks)
        if (h.first == id) h.first = 0;
    if (hookPasses_ > 0)
        hooksMarked_ = true;
    else
        std::erase_if(hooks, [](const auto& h) { return h.first == 0; });
}

// ---- lifecycle ----

void Engine::beginBatch() {
    ++batchDepth_;
}

void Engine::endBatch() {
    // Nested batches flush only at the outermost end. The depth is 0 by then, so components that
    // callbacks add during the flush are created at once unless a new batch is opened.
    if (--batchDepth_ > 0) return;
    auto batch = std::move(batch_);
    batch_.clear();
    createThenEnable(batch);
}

void Engine::createThenEnable(const std::vector<Ref<Component>>& components) {
    // Every creation callback before any enable callback.
    for (auto& r : components)
        if (Component* c = r.get();
            c && !c->engineState().created && c->object()->activeInHierarchy())
            createComponent(c);
    // The conditions are tested again because a creation callback may have destroyed, disabled or
    // deactivated a component, or already led to its enabling.
    for (auto& r : components)
        if (Component* c = r.get(); c && c->engineState().created && c->enabled() &&
                                    !c->engineState().enableCalled &&
                                    c->object()->activeInHierarchy())
            enableComponent(c);
}

void Engine::componentAdded(Component* c) {
    SceneObject* o = c->object();
    if (!o->scene() || !o->scene()->activated()) return;  // created when its scene activates
    if (batchDepth_ > 0) {
        batch_.emplace_back(c);
        return;
    }
    if (!o->activeInHierarchy()) return;
    createComponent(c);
    if (c->enabled() && !c->engineState().enableCalled && o->activeInHierarchy())
        enableComponent(c);
}

void Engine::collectActive(SceneObject* o, std::vector<Component*>& out) {
    // An inactive object hides everything below it. Ancestors are not checked here;
    // createThenEnable() does that through activeInHierarchy().
    if (!o->activeSelf()) return;
    for (auto& c : o->components()) out.push_back(c.get());
    for (std::size_t i = 0; i < o->childCount(); ++i) collectActive(o->child(i), out);
}

void Engine::activateScene(Scene& scene) {
    // Set before the callbacks, because componentAdded() ignores components in a scene not yet
    // activated, and those added by an onCreate would be missed.
    scene.setActivated(true);
    std::vector<Component*> all;
    for (auto& r : scene.roots()) collectActive(r.get(), all);
    createThenEnable(std::vector<Ref<Component>>(all.begin(), all.end()));
    if (keepOnActivation_.empty()) return;
    auto keeps = std::move(keepOnActivation_);
    keepOnActivation_.clear();
    for (auto& r : keeps) {
        SceneObject* o = r.get();
        if (!o) continue;
        if (o->scene()->activated())
            keepAcrossLoads(o);
        else
            keepOnActivation_.push_back(r);  // another scene still being prepared
    }
}

void Engine::objectActivated(SceneObject* o) {
    std::vector<Component*> all;
    collectActive(o, all);
    createThenEnable(std::vector<Ref<Component>>(all.begin(), all.end()));
}

std::vector<Ref<Component>> Engine::subtreeComponents(SceneObject* o) {
    std::vector<Ref<Component>> out;
    std::function<void(SceneObject*)> walk = [&](SceneObject* x) {
        for (auto& c : x->components()) out.emplace_back(c.get());
        for (std::size_t i = 0; i < x->childCount(); ++i) walk(x->child(i));
    };
    walk(o);
    return out;
}

void Engine::objectDeactivated(SceneObject* o) {
    // Every component below, whatever its activeSelf: the object itself was just switched off.
    std::vector<Ref<Component>> refs = subtreeComponents(o);
    for (auto& r : refs) {
        Component* c = r.get();
        if (!c) continue;
        if (c->engineState().enableCalled) disableComponent(c);
        // Routines end with their object's deactivation.
        c->stopAllRoutines();
    }
}

void Engine::componentEnabledChanged(Component* c) {
    SceneObject* o = c->object();
    // Nothing runs while the object is inactive or its scene is waiting; the later activation
    // reads the enabled flag.
    if (!o || !o->scene() || !o->scene()->activated() || !o->activeInHierarchy()) return;
    if (c->enabled()) {
        if (!c->engineState().created) createComponent(c);
        if (c->enabled() && !c->engineState().enableCalled) enableComponent(c);
    } else if (c->engineState().enableCalled) {
        disableComponent(c);
    }
}

void Engine::createComponent(Component* c) {
    c->engineState().created = true;
    c->onCreate();
}

void Engine::enableComponent(Component* c) {
    auto& st = c->engineState();
    st.enableCalled = true;
    c->onEnable();
    if (!st.enableCalled) return;  // disabled itself inside the callback
    // The first enabling only queues the start; runStarts() adds the component to the lists, so no
    // update precedes onStart. startPending stays set through a disable and re-enable, which
    // prevents a second queue entry.
    if (!st.started) {
        if (!st.startPending) {
            st.startPending = true;
            startPending_.emplace_back(c);
        }
    } else {
        addToLists(c);
    }
}

void Engine::disableComponent(Component* c) {
    auto& st = c->engineState();
    // Cleared before the callback, so a nested deactivation inside onDisable finds nothing left to
    // disable and the callback does not run twice.
    st.enableCalled = false;
    removeFromLists(c);
    c->onDisable();
}

// The stored index lets removeFromLists() find an entry without a search; a negative one means
// absent and guards against double entries.
void Engine::addToLists(Component* c) {
    auto& st = c->engineState();
    if ((st.callbacks & Component::kUpdate) && st.updateIndex < 0) {
        st.updateIndex = static_cast<std::int32_t>(updateList_.size());
        updateList_.push_back(c);
    }
    if ((st.callbacks & Component::kFixedUpdate) && st.fixedIndex < 0) {
        st.fixedIndex = static_cast<std::int32_t>(fixedList_.size());
        fixedList_.push_back(c);
    }
    if ((st.callbacks & Component::kLateUpdate) && st.lateIndex < 0) {
        st.lateIndex = static_cast<std::int32_t>(lateList_.size());
        lateList_.push_back(c);
    }
    if ((st.callbacks & Component::kGui) && st.guiIndex < 0) {
        st.guiIndex = static_cast<std::int32_t>(guiList_.size());
        guiList_.push_back(c);
    }
}

void Engine::removeFromLists(Component* c) {
    auto& st = c->engineState();
    // Entries are blanked, not erased: a frame loop may be walking the list, and erasing would
    // shift its positions and outdate the indices stored in other components.
    if (st.updateIndex >= 0) updateList_[static_cast<std::size_t>(st.updateIndex)] = nullptr;
    if (st.fixedIndex >= 0) fixedList_[static_cast<std::size_t>(st.fixedIndex)] = nullptr;
    if (st.lateIndex >= 0) lateList_[static_cast<std::size_t>(st.lateIndex)] = nullptr;
    if (st.guiIndex >= 0) guiList_[static_cast<std::size_t>(st.guiIndex)] = nullptr;
    if (st.updateIndex >= 0 || st.fixedIndex >= 0 || st.lateIndex >= 0 || st.guiIndex >= 0)
        listsDirty_ = true;
    st.updateIndex = st.fixedIndex = st.lateIndex = st.guiIndex = -1;
}

void Engine::compactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    // Slides live entries down in order and rewrites their stored indices: [A, null, B, null, C]
    // becomes [A, B, C] with indices 0, 1 and 2.
    auto compact = [](std::vector<Component*>& list, std::int32_t Component::EngineState::*index) {
        std::size_t keep = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->engineState().*index = static_cast<std::int32_t>(keep);
            list[keep++] = c;
        }
        list.resize(keep);
    };
    compact(updateList_, &Component::EngineState::updateIndex);
    compact(fixedList_, &Component::EngineState::fixedIndex);
    compact(lateList_, &Component::EngineState::lateIndex);
    compact(guiList_, &Component::EngineState::guiIndex);
}

void Engine::runStarts() {
    if (startPending_.empty()) return;
    // Components enabled by a start callback start in this same pass.
    for (std::size_t i = 0; i < startPending_.size(); ++i) {
        Component* c = startPending_[i].get();
        if (!c) continue;
        auto& st = c->engineState();
        if (!st.startPending) continue;
        st.startPending = false;
        // A component that is disabled when its turn comes loses its place here; as it has not
        // started, enabling it again queues it anew.
        if (!st.enableCalled || st.started) continue;
        st.started = true;
        c->onStart();
        if (st.enableCalled) addToLists(c);
    }
    startPending_.clear();
}

void Engine::processDestroys() {
    // Repeats until both queues are empty, because destroy callbacks may request further destroys,
    // which then go in this same frame.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : components)
            if (Component* c = r.get()) destroyNow(c);
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        // Callbacks run and handles go absent in request order; the objects leave their
        // lists together afterwards, one pass per list, so many destroys stay linear.
        std::vector<SceneObject*> retired;
        // A child queued after its parent is skipped, since retireTree() has already emptied its
        // handle, so its callbacks do not run twice.
        for (auto& r : objects)
            if (SceneObject* o = r.get()) {
                runDestroyCallbacks(o);
                if (!r.get()) continue;  // a callback already took it
                retireTree(o);
                retired.push_back(o);
            }
        freeRetired(retired);
    }
}

void Engine::retireTree(SceneObject* o) {
    for (const auto& c : o->components()) c->retire();
    for (std::size_t i = 0; i < o->childCount(); ++i) retireTree(o->child(i));
    o->retire();
}

void Engine::freeRetired(std::vector<SceneObject*>& retired) {
    // An object below another retired one goes with it.
    auto retiredAbove = [](const SceneObject* o) {
        for (const SceneObject* p = o->parent(); p; p = p->parent())
            if (p->slot() == 0) return true;
        return false;
    };
    // Must precede the gathering of lists: a child's list lives inside its parent, so freeing the
    // parent would leave a dangling list pointer for a later pass.
    std::erase_if(retired, retiredAbove);
    std::vector<std::vector<std::unique_ptr<SceneObject>>*> lists;
    for (SceneObject* o : retired) {
        auto* list = o->parent() ? &o->parent()->childrenStorage() : &o->scene()->rootStorage();
        // This test drops consecutive repeats cheaply and the sort below removes the rest. 500
        // retired roots of one scene cost one pass instead of 500 removals.
        if (lists.empty() || lists.back() != list) lists.push_back(list);
    }
    std::sort(lists.begin(), lists.end());
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    for (auto* list : lists)
        std::erase_if(*list, [](const std::unique_ptr<SceneObject>& p) { return p->slot() == 0; });
}

void Engine::destroyNow(Component* c) {
    auto& st = c->engineState();
    if (st.enableCalled) disableComponent(c);
    c->stopAllRoutines();
    c->cancelInvokes();
    if (st.created) {
        // Cleared before onDestroy so that it does not run twice; a component that was never
        // created gets no onDestroy at all.
        st.created = false;
        c->onDestroy();
        // Whatever the destroy callback scheduled would outlive the component.
        c->stopAllRoutines();
        c->cancelInvokes();
    }
    st.startPending = false;
    removeFromLists(c);
    std::unique_ptr<Component> owned = c->object()->takeComponent(c);
    (void)owned;  // freed here; handles to it resolve to null from now on
}

void Engine::destroyNow(SceneObject* o) {
    runDestroyCallbacks(o);
    Ref<SceneObject> self(o);
    if (SceneObject* live = self.get()) {
        std::unique_ptr<SceneObject> owned = live->detachFromParent();
        (void)owned;
    }
}

// Runs the callbacks but leaves the freeing to the caller: destroyNow() detaches the object at
// once, processDestroys() frees in groups.
void Engine::runDestroyCallbacks(SceneObject* o) {
    std::vector<Ref<Component>> refs = subtreeComponents(o);
    // A separate first pass disables the whole subtree, so these onDisable calls come before this
    // walk's first onDestroy.
    for (auto& r : refs)
        if (Component* c = r.get(); c && c->engineState().enableCalled) disableComponent(c);
    for (auto& r : refs) {
        Component* c = r.get();
        if (!c) continue;
        c->stopAllRoutines();
        c->cancelInvokes();
        auto& st = c->engineState();
        st.startPending = false;
        if (st.created) {
            st.created = false;
            c->onDestroy();
        }
        removeFromLists(c);
    }
    // Destroy callbacks may have scheduled work on any component of the tree; drop it.
    for (auto& r : refs) {
        if (Component* c = r.get()) {
            c->stopAllRoutines();
            c->cancelInvokes();
        }
    }
}

}  // namespace engine
