/*
 * Checks how scenes are listed, loaded, swapped and kept, how objects and cameras are looked up,
 * and when preferences are saved. Scene builders place a component that counts its callbacks in a
 * tally outside the scene, so the counts can be read after the scene has closed. openNow swaps at
 * once, loadScene at the end of the frame, and loadSceneAsync prepares over several frames before
 * it activates. The last test rereads the preferences from disk after its engine is gone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Counts its callbacks across scene swaps through a shared tally.
struct Tally {
    // Each scene in the fixture has its own tally, so a count also tells which scene's object was
    // called.
    int created = 0, started = 0, updates = 0, destroyed = 0;
};
class Member : public Behaviour {
public:
    explicit Member(Tally* t) : tally(t) {}
    void onCreate() override { ++tally->created; }
    void onStart() override { ++tally->started; }
    void onUpdate() override { ++tally->updates; }
    void onDestroy() override { ++tally->destroyed; }
    Tally* tally;
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fill = [](const char* name, Tally* t) {
            // Captures by value because the builder is stored in the build list and called after
            // fill has returned; captured references to its parameters would dangle.
            return [name, t](Scene& s) { s.createObject(name)->addComponent<Member>(t); };
        };
        // Positions in this list are the build indices 0, 1 and 2. The trailing number sets how
        // many frames an asynchronous load spends preparing before it can activate: 3 for Level, 2
        // for Overlay.
        eng.scenes().setBuild({{"Menu", fill("menuObject", &menu)},
                               {"Level", fill("levelObject", &level), 3},
                               {"Overlay", fill("overlayObject", &overlay), 2}});
        // Opened outside a frame, so a test begins at frame count 0 with the menu object created
        // but not yet started.
        eng.scenes().openNow("Menu");
    }
    LogCapture log;
    Engine eng;
    Tally menu, level, overlay;
};

TEST_F(SceneManagerTest, BuildListNamesAndIndices) {
    SceneManager& sm = eng.scenes();
    EXPECT_EQ(sm.sceneCountInBuild(), 3);
    EXPECT_EQ(sm.sceneNameAt(1), "Level");
    // An index past either end gives no name instead of failing, and an unknown name gives -1. The
    // name comparison is case-sensitive, as the lookup of "overlay" shows.
    EXPECT_EQ(sm.sceneNameAt(3), std::nullopt);
    EXPECT_EQ(sm.sceneNameAt(-1), std::nullopt);
    EXPECT_EQ(sm.buildIndexOf("Overlay"), 2);
    EXPECT_EQ(sm.buildIndexOf("overlay"), -1);
    EXPECT_EQ(sm.activeScene().name(), "Menu");
    EXPECT_EQ(sm.activeScene().buildIndex(), 0);
}

TEST_F(SceneManagerTest, SyncLoadSwapsAtTheEndOfTheFrame) {
    eng.runFrame();
    Ref<SceneObject> old(eng.findObject("menuObject"));
    bool stillThere = false;
    struct Loader : Behaviour {
        bool* stillThere = nullptr;
        void onUpdate() override {
            // The component is added after frame 1, so frame 2 is its first update and the only
            // one in which it asks for a load.
            if (engine().time().frameCount() != 2) return;
            EXPECT_TRUE(engine().scenes().loadScene("Level"));
        }
        void onLateUpdate() override {
            if (engine().time().frameCount() == 2)
                *stillThere = engine().findObject("menuObject") != nullptr;
        }
    };
    // The Loader sits on an object of the scene it replaces. Swapping inside loadScene would free
    // it in the middle of its own update, so the load waits and the late update still finds the
    // object.
    eng.findObject("menuObject")->addComponent<Loader>()->stillThere = &stillThere;
    eng.runFrame();
    EXPECT_TRUE(stillThere);
    EXPECT_FALSE(old);
    EXPECT_EQ(menu.destroyed, 1);
    EXPECT_EQ(eng.scenes().activeScene().name(), "Level");
    EXPECT_EQ(level.created, 1);
    EXPECT_EQ(level.started, 0);  // start comes with the next frame's updates
    eng.runFrame();
    EXPECT_EQ(level.started, 1);
    EXPECT_EQ(level.updates, 1);
    // The same load by build index, requested between frames: it is carried out at the end of the
    // next one.
    EXPECT_TRUE(eng.scenes().loadScene(2));
    eng.runFrame();
    EXPECT_EQ(eng.scenes().activeScene().name(), "Overlay");
    EXPECT_EQ(level.destroyed, 1);
}

TEST_F(SceneManagerTest, UnknownScenesLogAnErrorAndChangeNothing) {
    EXPECT_FALSE(eng.scenes().loadScene("Nowhere"));
    EXPECT_TRUE(
        log.containsError("Scene 'Nowhere' couldn't be loaded because it is not in the build"));
    EXPECT_FALSE(eng.scenes().loadScene(7));
    EXPECT_EQ(eng.scenes().loadSceneAsync("Nowhere2"), nullptr);
    EXPECT_TRUE(
        log.containsError("Scene 'Nowhere2' couldn't be loaded because it is not in the build"));
    // openNow returns a reference and so has no null to report a failure with; it hands back the
    // scene that is already active.
    EXPECT_EQ(&eng.scenes().openNow("Nowhere3"), &eng.scenes().activeScene());
    // One error for each failed request: two by name, one by index and one through openNow.
    EXPECT_EQ(log.errorCount(), 4);
    eng.runFrames(3);
    EXPECT_EQ(eng.scenes().activeScene().name(), "Menu");
    EXPECT_EQ(menu.destroyed, 0);
}

TEST_F(SceneManagerTest, AsyncLoadReportsExactProgressThenActivates) {
    auto op = eng.scenes().loadSceneAsync("Level");
    ASSERT_NE(op, nullptr);
    // Progress is sampled once before any frame and once after each of three, which gives four
    // values.
    std::vector<float> seen{op->progress()};
    for (int i = 0; i < 3; ++i) {
        eng.runFrame();
        seen.push_back(op->progress());
        EXPECT_FALSE(op->isDone());
        // Prepared objects get no callbacks and are not found in the open scenes.
        EXPECT_EQ(level.created, 0);
        EXPECT_EQ(eng.findObject("levelObject"), nullptr);
    }
    EXPECT_FLOAT_EQ(seen[0], 0.f);
    // Preparation fills the range up to 0.9 in equal parts: with 3 steps each frame adds 0.9 / 3 =
    // 0.3. The last tenth stands for the activation, which takes a frame of its own.
    EXPECT_FLOAT_EQ(seen[1], 0.3f);
    EXPECT_FLOAT_EQ(seen[2], 0.6f);
    EXPECT_EQ(seen[3], 0.9f);  // exactly: callers compare with it
    EXPECT_EQ(eng.scenes().activeScene().name(), "Menu");
    eng.runFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(eng.scenes().activeScene().name(), "Level");
    EXPECT_EQ(level.created, 1);
    EXPECT_EQ(menu.destroyed, 1);
    EXPECT_EQ(eng.scenes().pendingLoads(), 0u);
}

TEST_F(SceneManagerTest, HeldActivationWaitsAtNinetyPercent) {
    auto op = eng.scenes().loadSceneAsync("Overlay");
    // Set before the first frame, so the load prepares as usual and then holds. Overlay needs 2
    // frames to reach 0.9, and the other 8 change nothing.
    op->setAllowSceneActivation(false);
    eng.runFrames(10);
    EXPECT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(overlay.created, 0);
    EXPECT_EQ(menu.destroyed, 0);
    op->setAllowSceneActivation(true);
    // Preparation is complete by now, so a single frame is enough to activate after the permission
    // is given.
    eng.runFrame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(overlay.created, 1);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheOpenScenes) {
    auto op = eng.scenes().loadSceneAsync("Overlay", LoadMode::Additive);
    // Overlay prepares in two frames and activates in the third. The scene that was active stays
    // so, since an additive load only adds to the open ones.
    eng.runFrames(3);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(eng.scenes().openScenes().size(), 2u);
    EXPECT_EQ(eng.scenes().activeScene().name(), "Menu");
    EXPECT_NE(eng.findObject("menuObject"), nullptr);
    EXPECT_NE(eng.findObject("overlayObject"), nullptr);
    EXPECT_EQ(menu.destroyed, 0);
    eng.runFrame();
    EXPECT_EQ(overlay.started, 1);
    // A replacing load closes both.
    eng.scenes().loadScene("Level");
    // The swap closes each open scene, the additive one included, so both tallies record a
    // destroy.
    eng.runFrame();
    EXPECT_EQ(menu.destroyed, 1);
    EXPECT_EQ(overlay.destroyed, 1);
    EXPECT_EQ(eng.scenes().openScenes().size(), 1u);
}

TEST_F(SceneManagerTest, CancelledLoadNeverActivates) {
    auto op = eng.scenes().loadSceneAsync("Level");
    eng.runFrame();
    op->cancel();
    eng.runFrames(5);
    // isDone stays false after a cancel: it reports activation, not the mere end of the operation.
    // A caller that waits on it alone would keep waiting.
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(eng.scenes().pendingLoads(), 0u);
    EXPECT_EQ(level.created, 0);
    EXPECT_EQ(eng.scenes().activeScene().name(), "Menu");
}

TEST_F(SceneManagerTest, ObjectsKeptAcrossLoadsSurvive) {
    SceneObject* keeper = eng.findObject("menuObject");
    SceneObject* child = keeper->createChild("keptChild");
    // Called on the child, yet keeper must survive as well: a child cannot stay in place while its
    // root is closed with the scene.
    eng.keepAcrossLoads(child);  // the whole root goes
    eng.scenes().loadScene("Level");
    eng.runFrame();
    Ref<SceneObject> kept(keeper);
    eng.scenes().loadScene("Overlay");
    eng.runFrame();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->scene(), &eng.scenes().persistentScene());
    EXPECT_EQ(child->scene(), &eng.scenes().persistentScene());
    EXPECT_EQ(menu.destroyed, 0);
    EXPECT_EQ(eng.findObject("keptChild"), child);
    // Taken after two swaps, so the difference shows that the kept object still gets one update
    // per frame and was not registered twice.
    int before = menu.updates;
    eng.runFrame();
    EXPECT_EQ(menu.updates, before + 1);
}

TEST(SceneKeep, AnObjectKeptByItsBuilderIsCreatedWithItsSceneAndSurvives) {
    Engine eng;
    Tally t;
    eng.scenes().setBuild({{"Boot",
                            [&](Scene& s) {
                                SceneObject* o = s.createObject("services");
                                o->addComponent<Member>(&t);
                                // Runs while the scene is still being prepared. Moving to the
                                // persistent scene, which is already open, must not bring the
                                // callbacks forward; they wait until Boot activates.
                                Engine::current().keepAcrossLoads(o);
                            }},
                           {"Next", nullptr}});
    auto op = eng.scenes().loadSceneAsync("Boot");
    eng.runFrames(3);
    EXPECT_EQ(t.created, 0);  // still preparing: no callbacks yet
    // Boot gives no step count and behaves as Level does with 3: three frames of preparation, then
    // activation in the fourth.
    eng.runFrame();
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(t.created, 1);
    SceneObject* kept = eng.findObject("services");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->scene(), &eng.scenes().persistentScene());
    eng.scenes().loadScene("Next");
    // The first frame starts and updates the object and then swaps the scenes; the second updates
    // it again. That makes one start and two updates, with no second start after the swap.
    eng.runFrames(2);
    EXPECT_EQ(eng.findObject("services"), kept);
    EXPECT_EQ(t.started, 1);
    EXPECT_EQ(t.updates, 2);
    EXPECT_EQ(t.destroyed, 0);
}

TEST(SceneQueries, FindByNameFirstOfTypeAndMainCamera) {
    Engine eng;
    Tally t;
    eng.scenes().setBuild({{"S", [&](Scene& s) {
                                // Comes first in creation order and holds both a "deep" child and
                                // a Member, so a search that ignored activity would return these
                                // instead of the ones under "a".
                                SceneObject* hidden = s.createObject("hidden");
                                hidden->setActive(false);
                                hidden->addComponent<Member>(&t);
                                hidden->createChild("deep");
                                SceneObject* a = s.createObject("a");
                                a->createChild("deep")->addComponent<Member>(&t);
                                SceneObject* cam = s.createObject("cam");
                                cam->setTag("MainCamera");
                                cam->addComponent<Camera>();
                                s.createObject("other")->addComponent<Camera>();
                            }}});
    eng.scenes().openNow("S");
    SceneObject* deep = eng.findObject("deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->parent()->name(), "a");  // the inactive one is skipped
    EXPECT_EQ(eng.findObject("hidden"), nullptr);
    EXPECT_EQ(eng.findObject("nope"), nullptr);
    EXPECT_EQ(eng.findFirst<Member>(), deep->getComponent<Member>());
    // The Member on the hidden object is left out of the list as well.
    EXPECT_EQ(eng.findAll<Member>().size(), 1u);

    Camera* main = eng.mainCamera();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->object()->name(), "cam");
    // The other camera is enabled but has no tag, and it is not used as a fallback: with the
    // tagged one disabled the result is null. Callers have to be ready for that.
    main->setEnabled(false);
    EXPECT_EQ(eng.mainCamera(), nullptr);
    main->setEnabled(true);
    EXPECT_EQ(eng.mainCamera(), main);
    eng.destroy(main->object());
    eng.runFrame();
    EXPECT_EQ(eng.mainCamera(), nullptr);
}

TEST(SceneQueries, ObjectsMadeWithoutABuildAreFound) {
    Engine eng;
    Tally t;
    // No build list and no opened scene here: objects made straight from the engine still belong
    // somewhere that lookups cover.
    auto* m = eng.createObject("loose")->addComponent<Member>(&t);
    EXPECT_EQ(eng.findObject("loose"), m->object());
    EXPECT_EQ(eng.findFirst<Member>(), m);
    EXPECT_EQ(eng.findAll<Member>().size(), 1u);
    struct Pausable : Behaviour {
        std::vector<bool> seen;
        void onApplicationPause(bool paused) override { seen.push_back(paused); }
    };
    auto* p = m->object()->addComponent<Pausable>();
    // Delivered inside the call. No frame runs in this test, so the component hears of the pause
    // although it has not been started.
    eng.setApplicationPaused(true);
    eng.setApplicationPaused(false);
    EXPECT_EQ(p->seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(PreferenceBatches, FramesNeverSaveOnlySceneChangesPauseAndQuitDo) {
    // The process id keeps test runs that go on at the same time from sharing one database file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("core_batches_" + std::to_string(::getpid()) + ".sqlite");
    EngineSettings settings;
    settings.preferencesPath = path;
    {
        Engine eng(settings);
        eng.scenes().setBuild({{"S", nullptr}});
        // Reads and rewrites the same key in every update, so the value counts the frames it lived
        // through.
        struct Scorer : Behaviour {
            void onUpdate() override { prefs().setInt("score", prefs().getInt("score") + 1); }
        };
        eng.createObject("scorer")->addComponent<Scorer>();
        eng.runFrames(30);
        // One pending write after 30 updates: repeated writes to a key replace each other, and no
        // frame has saved them.
        EXPECT_EQ(eng.preferences().pendingWrites(), 1u);
        eng.scenes().loadScene("S");
        // The scorer updates once more before the swap at the end of this frame, so the value
        // saved is 31.
        eng.runFrame();
        EXPECT_EQ(eng.preferences().pendingWrites(), 0u);
        eng.preferences().setInt("coins", 5);
        eng.setApplicationPaused(true);
        EXPECT_EQ(eng.preferences().pendingWrites(), 0u);
        // Written after the pause has saved 5, so the 6 found on rereading can only have been
        // saved later, by the quit.
        eng.preferences().setInt("coins", 6);
        eng.quit();
        EXPECT_EQ(eng.preferences().pendingWrites(), 0u);
    }
    // Opened after the block has destroyed the engine, so the values come from the file and not
    // from memory shared with it.
    Preferences reread;
    reread.open(path);
    EXPECT_EQ(reread.getInt("coins"), 6);
    EXPECT_EQ(reread.getInt("score"), 31);  // its frames and the one that swapped it out
    // SQLite in write-ahead mode keeps -wal and -shm files beside the database. Some may not
    // exist, and remove then returns false without an error.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}

}  // namespace
}  // namespace engine
