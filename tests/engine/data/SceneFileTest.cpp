/*
 * Feeds JSON scene text to SceneFile::loadFromString and checks the objects, components and error
 * lines that result. The fixture's load() builds into the active scene of its own Engine while a
 * LogCapture collects what is logged, so a test can compare the returned result, the captured
 * lines and the scene as searched by SceneFile::find. Probe has to be in the component registry
 * before a text names it, which SetUp sees to. Tests that try several texts in a loop make a new
 * Engine and LogCapture for each one, so neither objects nor error counts carry over.
 */
#include "engine/data/SceneFile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

/// A component with one field of each kind the loader reads.
struct Probe : Behaviour {
    bool flag = false;
    int count = 0;
    float speed = 0.f;
    Vec3 offset{0.f};
    std::string label;
    Ref<SceneObject> target;
    std::vector<Ref<SceneObject>> targets;
    Ref<BoxCollider> box;
    // Written by onCreate from count, so it turns true only when a non-zero count was already in
    // place at creation.
    bool createdWithFields = false;
    void onCreate() override { createdWithFields = count != 0; }
};

void RegisterProbe() {
    // The static's initialiser runs on the first call only, so the per-test SetUp adds Probe to
    // the global registry once per process, not once per test.
    static bool once = [] {
        // The limits matter to the error cases further down: count accepts 0 to 10, so 11 fails,
        // and speed accepts 0 to 100, so 1e30 fails. The last argument for "box" names the
        // component type to look for on the object that a path leads to.
        ComponentRegistry::global()
            .add<Probe>("Probe")
            .field("flag", &Probe::flag)
            .field("count", &Probe::count, 0, 10)
            .field("speed", &Probe::speed, 0.0, 100.0)
            .field("offset", &Probe::offset)
            .field("label", &Probe::label)
            .field("target", &Probe::target)
            .field("targets", &Probe::targets)
            .field("box", &Probe::box, "BoxCollider");
        return true;
    }();
    (void)once;
}

// Matches a part of the text and looks at lines of Error level only, so a warning with the same
// words does not satisfy a test.
bool HasError(const LogCapture& log, const std::string& part) {
    for (const LogLine& l : log.lines())
        if (l.level == LogLevel::Error && l.text.find(part) != std::string::npos) return true;
    return false;
}

class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterProbe(); }
    Engine eng;
    // Declared after eng, so it is built once the engine exists and is gone before the engine
    // closes.
    LogCapture log;
    // "test.json" is only a label for the messages; no file is opened, as the text is passed in
    // directly.
    SceneFileResult load(const std::string& text) {
        return SceneFile::loadFromString(text, "test.json", eng.scenes().activeScene());
    }
};

TEST_F(SceneFileTest, BuildsObjectsWithTransformsComponentsAndReferences) {
    // Brain points at "Later/Child" before that object appears in the text, and Hud stands at the
    // top level but asks for a parent by path. Both need names to be looked up across the whole
    // text, not just the part read so far.
    SceneFileResult r = load(R"({"objects": [
        {"name": "Wall", "tag": "Terrain", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "BoxCollider", "size": [4, 2, 1], "trigger": true}],
         "children": [{"name": "Shape", "scale": [4, 2, 1],
                       "components": [{"type": "MeshRenderer", "mesh": "box",
                                       "color": [1, 0, 0], "shading": "Unlit"}]}]},
        {"name": "Brain", "active": false, "components": [
            {"type": "Probe", "flag": true, "count": 3, "speed": 2.5, "offset": [1, 0, 0],
             "label": "hi", "target": "Later/Child", "targets": ["Wall", null], "box": "Wall"}]},
        {"name": "Later", "children": [{"name": "Child"}]},
        {"name": "Hud", "parent": "Later/Child"}
    ]})");
    EXPECT_TRUE(r.parsed);
    EXPECT_EQ(r.errors, 0);
    EXPECT_EQ(log.errorCount(), 0);
    // Four entries stand directly in "objects": Wall, Brain, Later and Hud. Hud counts here even
    // though its parent path hangs it below Later/Child, so roots follows the text and not the
    // final tree.
    ASSERT_EQ(r.roots.size(), 4u);
    SceneObject* wall = SceneFile::find(eng.scenes().activeScene(), "Wall");
    ASSERT_TRUE(wall);
    EXPECT_TRUE(wall->compareTag("Terrain"));
    EXPECT_NEAR(wall->position().z, 3.f, 1e-5f);
    EXPECT_NEAR(wall->eulerAngles().y, 90.f, 1e-3f);
    auto* box = wall->getComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->size(), Vec3(4, 2, 1));
    auto* renderer = wall->child(0)->getComponent<MeshRenderer>();
    // Stops the test before the material is dereferenced below. The text gives only a mesh name, a
    // colour and a shading, and the loader has to turn them into a mesh and a material.
    ASSERT_TRUE(renderer && renderer->mesh && renderer->material);
    EXPECT_EQ(renderer->material->shading, Shading::Unlit);
    EXPECT_EQ(renderer->material->color, Color::red());

    SceneObject* brain = SceneFile::find(eng.scenes().activeScene(), "Brain");
    // Brain was loaded inactive, so the lookup by path has to reach inactive objects too.
    EXPECT_FALSE(brain->activeSelf());
    auto* p = brain->getComponent<Probe>();
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hi");
    // References resolve after the whole file exists, so a later object can be named.
    EXPECT_EQ(p->target.get(), SceneFile::find(eng.scenes().activeScene(), "Later/Child"));
    // The null entry keeps its place as an empty reference. Dropping it would give a size of 1 and
    // shift the entries after it.
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_EQ(p->targets[0].get(), wall);
    EXPECT_FALSE(p->targets[1]);
    // The text names an object, "Wall", while the field wants a component, so the reference
    // resolves to the BoxCollider found on that object.
    EXPECT_EQ(p->box.get(), box);
    EXPECT_TRUE(SceneFile::find(eng.scenes().activeScene(), "Later/Child/Hud"));
}

TEST_F(SceneFileTest, FieldsAreSetBeforeCreation) {
    // The count has to differ from 0, as onCreate could not tell a written 0 from the default.
    load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 4}]}]})");
    auto* p = SceneFile::find(eng.scenes().activeScene(), "A")->getComponent<Probe>();
    EXPECT_TRUE(p->createdWithFields);
}

// Every case places one bad component after a good Probe on "Root/Thing" and expects exactly one
// error line that names the file, the object path and the field. The damage must stop there: the
// object, its good component and the next root object still load.
TEST_F(SceneFileTest, EachBadPieceIsOneErrorLineNamingFileObjectAndFieldAndIsLeftOut) {
    struct Case {
        const char* name;
        const char* component;  // the bad piece on object "Root/Thing"
        const char* expected;   // part of the one error line
    };
    // The numeric cases probe different edges. 11 is one above the limit of count, 1e10 does not
    // fit a 32-bit int and must be refused rather than wrapped into range, and 2.5 lies within the
    // range but is not whole. A size of [0, 1, 1] shows that a side of exactly 0 is refused as
    // well.
    const std::vector<Case> cases = {
        {"unknown class", R"({"type": "Hovercraft"})", "field 'Hovercraft': unknown component"},
        {"unknown field", R"({"type": "Probe", "colour": 1})", "field 'Probe.colour': unknown"},
        {"wrong type", R"({"type": "Probe", "flag": 1})", "field 'Probe.flag': must be a boolean"},
        {"unresolved path", R"({"type": "Probe", "target": "Nowhere"})",
         "field 'Probe.target': no object 'Nowhere'"},
        {"component missing on the object", R"({"type": "Probe", "box": "Root"})",
         "field 'Probe.box': 'Root' has no BoxCollider"},
        {"out of range", R"({"type": "Probe", "count": 11})", "field 'Probe.count': out of range"},
        {"huge integer", R"({"type": "Probe", "count": 1e10})",
         "field 'Probe.count': out of range"},
        {"fraction for an integer", R"({"type": "Probe", "count": 2.5})",
         "field 'Probe.count': must be a whole number"},
        {"float out of range", R"({"type": "Probe", "speed": 1e30})",
         "field 'Probe.speed': out of range"},
        {"short vector", R"({"type": "Probe", "offset": [1, 2]})",
         "field 'Probe.offset': must be [x"},
        {"bad collider size", R"({"type": "BoxCollider", "size": [0, 1, 1]})",
         "field 'BoxCollider.size': each side must be above 0"},
        {"unknown mesh", R"({"type": "MeshRenderer", "mesh": "teapot"})",
         "field 'MeshRenderer.mesh': unknown mesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        LogCapture lines;
        // The text is joined from three pieces: the good Probe with count 2, the bad component of
        // this case, and the closing brackets followed by a second root object, "After", which
        // shows that loading goes on.
        std::string text = std::string(R"({"objects": [{"name": "Root", "children": [
            {"name": "Thing", "components": [{"type": "Probe", "count": 2}, )") +
                           c.component + R"(]}]}, {"name": "After"}]})";
        SceneFileResult r =
            SceneFile::loadFromString(text, "levels/bad.json", e.scenes().activeScene());
        EXPECT_EQ(r.errors, 1);
        // An assertion rather than an expectation, because back() on an empty list of lines would
        // be undefined.
        ASSERT_EQ(lines.errorCount(), 1);
        const std::string& line = lines.lines().back().text;
        EXPECT_NE(line.find("levels/bad.json"), std::string::npos) << line;
        EXPECT_NE(line.find("object 'Root/Thing'"), std::string::npos) << line;
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
        // The rest of the file still loads, and the good component keeps its good fields.
        SceneObject* thing = SceneFile::find(e.scenes().activeScene(), "Root/Thing");
        ASSERT_TRUE(thing);
        EXPECT_TRUE(SceneFile::find(e.scenes().activeScene(), "After"));
        // The good Probe comes first in the text, so it is the front one. Some cases add a second
        // Probe from the bad piece, which is why the first is picked out of the list.
        EXPECT_EQ(thing->getComponents<Probe>().front()->count, 2);
    }
}

TEST_F(SceneFileTest, ObjectLevelFaultsKeepTheObject) {
    SceneFileResult r = load(R"({"objects": [
        {"name": "A", "position": [0, "up", 0], "speed": 3},
        {"name": "B", "parent": "Missing"},
        {"tag": "NoName"},
        7
    ]})");
    // A gives two errors, for its position and for the unknown "speed", and B gives one for its
    // missing parent. That leaves one each for the entry without a name and for the bare number 7.
    EXPECT_EQ(r.errors, 5);
    EXPECT_EQ(log.errorCount(), 5);
    EXPECT_TRUE(HasError(log, "object 'A', field 'position'"));
    EXPECT_TRUE(HasError(log, "object 'A', field 'speed': unknown object field"));
    EXPECT_TRUE(HasError(log, "object 'B', field 'parent'"));
    // A bad field costs the object that field, not its existence: A is kept without its position,
    // and B without its parent.
    EXPECT_TRUE(SceneFile::find(eng.scenes().activeScene(), "A"));
    EXPECT_TRUE(SceneFile::find(eng.scenes().activeScene(), "B"));
}

TEST_F(SceneFileTest, TemplatesNestAndInstancesSetTheirOwnFields) {
    // Gate builds on Marker, so an instance of Gate combines the tag and Probe of Marker with the
    // scale, collider and child of Gate. LoopA and LoopB name each other and would expand forever
    // without a limit on nesting.
    SceneFileResult r = load(R"({
        "templates": {
            "Marker": {"name": "Marker", "tag": "Goal", "components": [{"type": "Probe", "count": 1}]},
            "Gate": {"template": "Marker", "name": "Gate", "scale": [2, 2, 2],
                     "components": [{"type": "BoxCollider", "size": [10, 4, 1], "trigger": true}],
                     "children": [{"name": "Arch"}]},
            "LoopA": {"template": "LoopB", "name": "A"},
            "LoopB": {"template": "LoopA", "name": "B"}
        },
        "objects": [
            {"template": "Gate", "position": [0, 0, 10]},
            {"template": "Gate", "name": "Last", "fields": {"Probe": {"count": 7, "target": "Gate"}}},
            {"template": "LoopA"},
            {"template": "Nothing", "name": "Plain"}
        ]})");
    const Scene& scene = eng.scenes().activeScene();
    SceneObject* gate = SceneFile::find(scene, "Gate");
    SceneObject* last = SceneFile::find(scene, "Last");
    ASSERT_TRUE(gate && last);
    // The tag is written only in Marker, so it has come through two levels: Marker to Gate, then
    // Gate to this instance.
    EXPECT_TRUE(last->compareTag("Goal"));
    EXPECT_EQ(last->localScale(), Vec3(2.f));
    EXPECT_TRUE(last->getComponent<BoxCollider>());
    EXPECT_TRUE(SceneFile::find(scene, "Last/Arch"));
    // Both objects come from the same template. The 7 set through "fields" on Last must not leak
    // into the template or into the other instance, which keeps the 1 from Marker.
    EXPECT_EQ(gate->getComponent<Probe>()->count, 1);
    EXPECT_EQ(last->getComponent<Probe>()->count, 7);
    EXPECT_EQ(last->getComponent<Probe>()->target.get(), gate);
    EXPECT_NEAR(gate->position().z, 10.f, 1e-5f);
    // A loop of templates ends with one line; an unknown one leaves a plain object.
    EXPECT_EQ(r.errors, 2);
    EXPECT_TRUE(HasError(log, "templates nest too deep"));
    EXPECT_TRUE(HasError(log, "object 'Plain', field 'template': no template \"Nothing\""));
    EXPECT_TRUE(SceneFile::find(scene, "Plain"));
}

TEST_F(SceneFileTest, NestingTooDeepIsCutWithOneLine) {
    std::string text = R"({"objects": [)";
    // 100000 levels are far past the limit of 64, so the loader has to cut the nesting instead of
    // following it down until the stack runs out.
    for (int i = 0; i < 100000; ++i) text += R"({"name": "a", "children": [)";
    for (int i = 0; i < 100000; ++i) text += "]}";
    text += "]}";
    SceneFileResult r = load(text);
    EXPECT_EQ(r.errors, 1);
    EXPECT_TRUE(HasError(log, "objects nest deeper than 64"));
    int depth = 0;
    // Counts the steps down from the root, so the root itself is depth 0 and 64 steps mean a chain
    // of 65 objects was kept.
    for (SceneObject* o = r.roots.at(0); o->childCount() > 0; o = o->child(0)) ++depth;
    EXPECT_EQ(depth, 64);
}

TEST_F(SceneFileTest, TemplatesThatMultiplyStopAtABound) {
    // Each level doubles: 2^40 objects if nothing stopped it.
    std::string templates;
    // Template Ti holds two children made from Ti+1, so the text grows by one short entry per
    // level while the objects double: 1, 2, 4, 8 and so on. T39 gets an empty child list, so no
    // entry refers to a template that is not defined.
    for (int i = 0; i < 40; ++i)
        templates += "\"T" + std::to_string(i) + "\": {\"name\": \"n\", \"children\": [" +
                     (i == 39 ? std::string()
                              : "{\"template\": \"T" + std::to_string(i + 1) +
                                    "\"}, {\"template\": \"T" + std::to_string(i + 1) + "\"}") +
                     "]},";
    // Each entry ends in a comma, and JSON allows none after the last one.
    templates.pop_back();
    SceneFileResult r =
        load(R"({"templates": {)" + templates + R"(}, "objects": [{"template": "T0"}]})");
    // One line in total, although the limit is reached with many branches still waiting to be
    // expanded; those have to end without a line of their own.
    EXPECT_EQ(r.errors, 1);
    EXPECT_TRUE(HasError(log, "more than 20000 objects"));
}

TEST_F(SceneFileTest, TextThatIsNoSceneLogsOneLineAndMakesNothing) {
    // The texts fail at different stages: nothing at all, an object cut off, valid JSON with an
    // array on top, an "objects" value of the wrong type, and bytes that are not valid UTF-8.
    for (const char* text : {"", "{", "[1, 2]", R"({"objects": 3})", "\xff\xfe"}) {
        SCOPED_TRACE(text);
        Engine e;
        LogCapture lines;
        SceneFileResult r = SceneFile::loadFromString(text, "x.json", e.scenes().activeScene());
        EXPECT_EQ(lines.errorCount(), 1);
        EXPECT_TRUE(r.roots.empty());
        // Looks at the scene as well as the result, so an object made and then left out of roots
        // would still be noticed.
        EXPECT_TRUE(e.scenes().activeScene().roots().empty());
    }
}

}  // namespace
