/*
 * Fills scene objects that already exist from named templates in a JSON document, and checks how
 * object references inside a template are resolved. The tests share one parsed document and one
 * registry that knows the Rig component; each makes its own engine and log capture. A reference is
 * looked up among the filled object's own children first and in the scene after that, so any scene
 * object it falls back on must exist before the fill.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneFile.h"

using namespace engine;

namespace {

// Has one object reference and one text list, the two kinds of field the templates below fill.
struct Rig : Behaviour {
    Ref<SceneObject> part;
    std::vector<std::string> names;
};

// Built on the first call and shared by both tests afterwards.
ComponentRegistry& Registry() {
    static ComponentRegistry registry = [] {
        ComponentRegistry r;
        r.add<Rig>("Rig")
            .field("part", &Rig::part)
            .property("names", FieldType::TextList, [](Rig& rig, const FieldValue& v) {
                // Runs for Cart's list, and the empty text it returns goes with a fill that counts
                // no errors. Hook gives a plain text instead of a list, and names stays empty.
                rig.names = v.texts;
                return std::string();
            });
        return r;
    }();
    return registry;
}

// Cart's part is a path to its own grandchild, while Hook has no child called Ground and gives its
// names in the wrong form on purpose.
const nlohmann::json kDocument = nlohmann::json::parse(R"({"templates": {
    "Cart": {"name": "Cart", "tag": "Player",
             "components": [{"type": "Rig", "part": "Axle/Wheel", "names": ["a", "b"]}],
             "children": [{"name": "Axle", "children": [{"name": "Wheel"}]}]},
    "Hook": {"name": "Hook", "components": [{"type": "Rig", "part": "Ground", "names": "a"}]}},
    "objects": []})");

TEST(SceneFileTemplate, EachCopyPointsAtItsOwnPartsAndFallsBackToTheScene) {
    Engine eng;
    LogCapture log;
    SceneObject* ground = eng.createObject("Ground");
    // Both objects have the same name, so a search of the scene by name couldn't tell their wheels
    // apart; each reference has to be resolved from the cart being filled.
    SceneObject* first = eng.createObject("Cart");
    SceneObject* second = eng.createObject("Cart");
    for (SceneObject* cart : {first, second}) {
        SceneFileResult r =
            SceneFile::fillFromTemplate(kDocument, "Cart", *cart, "carts.json", Registry());
        EXPECT_TRUE(r.parsed);
        EXPECT_EQ(r.errors, 0);
        EXPECT_EQ(cart->tag(), "Player");
        ASSERT_TRUE(cart->getComponent<Rig>());
        EXPECT_EQ(cart->getComponent<Rig>()->part.get(), cart->find("Axle/Wheel"));
        EXPECT_EQ(cart->getComponent<Rig>()->names, (std::vector<std::string>{"a", "b"}));
    }
    // Also guards the comparison in the loop, which two null pointers would pass: they would be
    // equal here and fail.
    EXPECT_NE(first->find("Axle/Wheel"), second->find("Axle/Wheel"));

    // "Ground" is no part of the hook: it is found in the scene. A text for a text list is
    // one line, and the field is left out.
    SceneObject* hook = eng.createObject("Hook");
    SceneFileResult r =
        SceneFile::fillFromTemplate(kDocument, "Hook", *hook, "carts.json", Registry());
    EXPECT_EQ(hook->getComponent<Rig>()->part.get(), ground);
    EXPECT_TRUE(hook->getComponent<Rig>()->names.empty());
    // The one error is the names field; falling back to the scene for Ground counts as none.
    EXPECT_EQ(r.errors, 1);
    ASSERT_EQ(log.errorCount(), 1);
    EXPECT_EQ(log.lines().back().text,
              "carts.json: object 'Hook', field 'Rig.names': must be a list of texts; left out");
}

TEST(SceneFileTemplate, AMissingTemplateIsOneLineAndAQuietFillOnlyCounts) {
    Engine eng;
    LogCapture log;
    SceneObject* o = eng.createObject("Wagon");
    SceneFileResult missing =
        SceneFile::fillFromTemplate(kDocument, "Wagon", *o, "carts.json", Registry());
    EXPECT_FALSE(missing.parsed);
    ASSERT_EQ(log.errorCount(), 1);
    EXPECT_EQ(log.lines().back().text,
              "carts.json: object 'Wagon', field 'template': no such template; nothing made");
    EXPECT_TRUE(o->components().empty());

    // Drops the line logged for the missing template, so the count below covers the quiet fill
    // alone.
    log.clear();
    // Gives Hook's part something to resolve to, which leaves the names field as the only error.
    eng.createObject("Ground");
    SceneObject* hook = eng.createObject("Hook");
    SceneFileResult quiet =
        SceneFile::fillFromTemplate(kDocument, "Hook", *hook, "carts.json", Registry(), false);
    // With the last argument false the error is still counted in the result but no line reaches
    // the log.
    EXPECT_EQ(quiet.errors, 1);
    EXPECT_EQ(log.errorCount(), 0);
}

}  // namespace
