/*
 * Checks which conditions let a click reach a button's handlers, and what happens when a handler
 * changes the list it is called from. The first test walks a table of settings for a button below
 * two nested panel groups, with a new engine for each row. click() obeys the gates and reports
 * whether it went through, while invokeOnClick() passes them by.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelGroup.h"

namespace engine {
namespace {

TEST(ButtonClick, GatedByItselfItsObjectAndEveryPanelGroupAbove) {
    struct Case {
        const char* what;
        // Rows are filled by position, so a new field in the middle shifts them all. The defaults
        // leave every gate open, and the first row needs only its name.
        bool buttonInteractable = true, buttonEnabled = true, objectActive = true;
        bool outerInteractable = true, outerBlocks = true, outerEnabled = true;
        bool innerInteractable = true;
        bool clicks = true;
    };
    const Case cases[] = {
        {"all open"},
        {"button not interactable", false, true, true, true, true, true, true, false},
        {"button disabled", true, false, true, true, true, true, true, false},
        {"object inactive", true, true, false, true, true, true, true, false},
        {"outer group not interactable", true, true, true, false, true, true, true, false},
        {"outer group lets input through", true, true, true, true, false, true, true, false},
        {"disabled outer group has no say", true, true, true, false, false, false, true, true},
        {"inner group not interactable", true, true, true, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine eng;
        SceneObject* panel = eng.createObject("panel");
        auto* outer = panel->addComponent<PanelGroup>();
        SceneObject* row = panel->createChild("row");
        auto* inner = row->addComponent<PanelGroup>();
        SceneObject* o = row->createChild("button");
        auto* b = o->addComponent<Button>();
        int clicks = 0;
        b->onClick.push_back([&] { ++clicks; });
        b->onClick.push_back(nullptr);  // an unbound slot is skipped
        b->interactable = c.buttonInteractable;
        b->setEnabled(c.buttonEnabled);
        o->setActive(c.objectActive);
        outer->interactable = c.outerInteractable;
        outer->blocksInput = c.outerBlocks;
        // Once disabled, the outer group no longer counts, even with both its other flags closed.
        outer->setEnabled(c.outerEnabled);
        inner->interactable = c.innerInteractable;
        EXPECT_EQ(b->click(), c.clicks);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        b->invokeOnClick();  // code pressing it on purpose is not gated
        EXPECT_EQ(clicks, c.clicks ? 2 : 1);
    }
}

TEST(ButtonClick, AHandlerMayRebindTheList) {
    Engine eng;
    auto* b = eng.createObject("b")->addComponent<Button>();
    int calls = 0;
    // Empties the list in the middle of the call, yet the second handler still runs, so the call
    // covers the handlers present at the click.
    b->onClick.push_back([&] {
        ++calls;
        b->onClick.clear();
    });
    b->onClick.push_back([&] { ++calls; });
    EXPECT_TRUE(b->click());
    EXPECT_EQ(calls, 2);
    // The gates are still open, so the click succeeds, but the list is now empty and the count
    // stays at 2.
    EXPECT_TRUE(b->click());
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace engine
