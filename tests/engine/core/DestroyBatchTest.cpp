#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

/// Records, at its destroy, its own name and which of the watched objects are still there.
class Witness : public Behaviour {
public:
    void onDestroy() override {
        std::string seen = object()->name() + ":";
        for (const Ref<SceneObject>& w : watched) seen += w.alive() ? "1" : "0";
        log->push_back(seen);
    }
    std::vector<Ref<SceneObject>> watched;
    std::vector<std::string>* log = nullptr;
};

TEST(DestroyBatch, CallbacksInRequestOrderAndHandlesGoAbsentAsEachDestroyRuns) {
    std::vector<std::string> log;  // outlives the engine, whose close destroys "Keep"
    Engine eng;
    std::vector<SceneObject*> objects;
    for (const char* name : {"A", "B", "Keep", "C"}) objects.push_back(eng.createObject(name));
    SceneObject* child = objects[1]->createChild("BChild");
    for (SceneObject* o : objects) {
        auto* w = o->addComponent<Witness>();
        w->log = &log;
        w->watched = {objects[0], objects[1], child, objects[3]};
    }
    eng.runFrame();
    Ref<SceneObject> childRef(child);
    // Requested out of creation order; callbacks follow the requests.
    eng.destroy(objects[3]);
    eng.destroy(objects[0]);
    eng.destroy(objects[1]);
    eng.runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"C:1111", "A:1110", "B:0110"}));
    EXPECT_FALSE(childRef.alive());
    const auto& roots = eng.scenes().activeScene().roots();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "Keep");
    // A slot freed in the batch is reused with a new generation; old handles stay absent.
    SceneObject* fresh = eng.createObject("Fresh");
    EXPECT_TRUE(Ref<SceneObject>(fresh).alive());
    EXPECT_FALSE(childRef.alive());
}

TEST(DestroyBatch, AChildAndItsParentInOneBatchLeaveNoHoles) {
    Engine eng;
    SceneObject* parent = eng.createObject("Parent");
    SceneObject* a = parent->createChild("A");
    SceneObject* b = parent->createChild("B");
    parent->createChild("C");
    SceneObject* other = eng.createObject("Other");
    SceneObject* x = other->createChild("X");
    other->createChild("Y");
    eng.runFrame();
    eng.destroy(a);
    eng.destroy(x);
    eng.destroy(parent);
    eng.destroy(b);  // already below a destroyed parent
    eng.runFrame();
    const auto& roots = eng.scenes().activeScene().roots();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "Other");
    ASSERT_EQ(roots[0]->childCount(), 1u);
    EXPECT_EQ(roots[0]->child(0)->name(), "Y");
}

}  // namespace
