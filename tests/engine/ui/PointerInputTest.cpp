#include "engine/ui/PointerInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

/// Writes every pointer event it gets into a shared journal.
class Recorder : public Component, public PointerHandler {
public:
    std::vector<std::string>* journal = nullptr;
    std::vector<PointerEvent> events;
    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onPointerDrag(const PointerEvent& e) override { note("drag", e); }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }
    void onPointerClick(const PointerEvent& e) override { note("click", e); }

private:
    void note(const char* what, const PointerEvent& e) {
        events.push_back(e);
        journal->push_back(object()->name() + " " + what);
    }
};

class PointerInputTest : public ::testing::Test {
protected:
    Engine eng;
    SceneObject* canvas = nullptr;
    std::vector<std::string> journal;

    void SetUp() override {
        canvas = eng.createObject("Canvas");
        canvas->addComponent<Canvas>()->screenSize = {800.f, 600.f};
    }

    /// An element whose rectangle spans [min, min + size] on screen (the canvas's corner is
    /// the screen's), below `parent` (the canvas when null).
    SceneObject* element(const std::string& name, Vec2 min, Vec2 size,
                         SceneObject* parent = nullptr) {
        SceneObject* o = (parent ? parent : canvas)->createChild(name);
        auto* r = o->addComponent<UiRect>();
        r->anchorMin = r->anchorMax = {0.f, 0.f};
        r->pivot = {0.f, 0.f};
        r->sizeDelta = size;
        // Children hang from their parent's lower-left corner.
        Vec2 offset = parent ? Vec2(parent->getComponent<UiRect>()->worldPosition()) : Vec2(0.f);
        r->anchoredPosition = min - offset;
        return o;
    }
    Recorder* recorder(SceneObject* o) {
        auto* r = o->addComponent<Recorder>();
        r->journal = &journal;
        return r;
    }
    Button* button(SceneObject* o) {
        auto* b = o->addComponent<Button>();
        b->onClick.push_back([this, name = o->name()] { journal.push_back(name + " clicked"); });
        return b;
    }
    void click(Vec2 at) {
        eng.pointer().down(0, at);
        eng.pointer().up(0, at);
    }
};

TEST_F(PointerInputTest, TheTopmostElementThatTakesInputGetsThePress) {
    SceneObject* back = element("Back", {100, 100}, {200, 200});
    button(back);
    SceneObject* front = element("Front", {150, 150}, {100, 100});
    button(front);
    // A deeper child wins over its parent.
    SceneObject* child = element("Child", {160, 160}, {20, 20}, front);
    button(child);
    // Drawn later, a plain image absorbs the press; one that is no raycast target does not.
    button(element("Under", {400, 400}, {50, 50}));
    element("Cover", {400, 400}, {50, 50})->addComponent<Image>();
    button(element("GhostBase", {400, 100}, {50, 50}));
    element("Ghost", {400, 100}, {50, 50})->addComponent<Image>()->raycastTarget = false;

    struct Case {
        Vec2 at;
        const char* clicked;  // nullptr: nothing
    };
    const Case cases[] = {
        {{110, 110}, "Back clicked"},      {{200, 200}, "Front clicked"},
        {{165, 165}, "Child clicked"},     {{420, 420}, nullptr},
        {{420, 120}, "GhostBase clicked"}, {{700, 500}, nullptr},
        {{300, 300}, "Back clicked"},  // edges count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        journal.clear();
        click(c.at);
        if (c.clicked)
            EXPECT_EQ(journal, std::vector<std::string>{c.clicked});
        else
            EXPECT_TRUE(journal.empty());
    }
}

TEST_F(PointerInputTest, PanelGroupsAndMasksDecideWhatAPressReaches) {
    // A panel beneath, with its button.
    SceneObject* lower = element("Lower", {0, 0}, {800, 600});
    SceneObject* lowerButton = element("LowerButton", {100, 100}, {100, 100}, lower);
    button(lowerButton);
    // A panel above it, covering the same place with a backdrop image.
    SceneObject* upper = element("Upper", {0, 0}, {800, 600});
    upper->addComponent<Image>();
    auto* upperGroup = upper->addComponent<PanelGroup>();
    SceneObject* upperButton = element("UpperButton", {300, 100}, {100, 100}, upper);
    button(upperButton);

    // The covering panel blocks: the button beneath gets nothing.
    click({150, 150});
    EXPECT_TRUE(journal.empty());
    click({350, 150});
    EXPECT_EQ(journal, std::vector<std::string>{"UpperButton clicked"});

    // Not interactable: it still covers what is beneath, and its own button does nothing.
    journal.clear();
    upperGroup->interactable = false;
    click({350, 150});
    click({150, 150});
    EXPECT_TRUE(journal.empty());

    // Letting input through: the panel is passed over as if it were not there.
    upperGroup->blocksInput = false;
    click({150, 150});
    EXPECT_EQ(journal, std::vector<std::string>{"LowerButton clicked"});

    // A mask clips the press away from the parts it hides.
    journal.clear();
    upper->setActive(false);
    lower->addComponent<Mask>();
    lower->getComponent<UiRect>()->sizeDelta = {120, 120};
    click({110, 110});
    click({190, 190});
    EXPECT_EQ(journal, std::vector<std::string>{"LowerButton clicked"});
}

TEST_F(PointerInputTest, DragAndUpGoToThePressedElementWhereverThePointerGoes) {
    SceneObject* stick = element("Stick", {100, 100}, {100, 100});
    Recorder* rec = recorder(stick);
    SceneObject* other = element("Other", {400, 100}, {100, 100});
    recorder(other);

    eng.pointer().down(3, {150, 150});
    eng.pointer().move(3, {150, 150});  // no movement, no drag
    eng.pointer().move(3, {450, 160});
    eng.pointer().move(4, {460, 160});  // another pointer that is not down
    eng.pointer().up(3, {450, 160});
    EXPECT_EQ(journal, (std::vector<std::string>{"Stick down", "Stick drag", "Stick up"}));
    ASSERT_EQ(rec->events.size(), 3u);
    EXPECT_EQ(rec->events[0].pointerId, 3);
    EXPECT_EQ(rec->events[0].position, Vec2(150, 150));
    EXPECT_EQ(rec->events[0].pressCamera, nullptr);  // the overlay canvas has no camera
    EXPECT_EQ(rec->events[1].delta, Vec2(300, 10));
    EXPECT_EQ(rec->events[1].pressPosition, Vec2(150, 150));
    EXPECT_EQ(rec->events[2].position, Vec2(450, 160));

    // Released back over itself: a click follows the up.
    journal.clear();
    eng.pointer().down(0, {150, 150});
    eng.pointer().move(0, {420, 150});
    eng.pointer().move(0, {160, 150});
    eng.pointer().up(0, {160, 150});
    EXPECT_EQ(journal, (std::vector<std::string>{"Stick down", "Stick drag", "Stick drag",
                                                 "Stick up", "Stick click"}));

    // Two touches at once keep their own elements.
    journal.clear();
    eng.pointer().down(1, {150, 150});
    eng.pointer().down(2, {450, 150});
    eng.pointer().move(1, {155, 150});
    eng.pointer().move(2, {455, 150});
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Stick down", "Other down", "Stick drag", "Other drag"}));
}

TEST_F(PointerInputTest, APressedElementThatGoesAwayGetsNothingMore) {
    SceneObject* stick = element("Stick", {100, 100}, {100, 100});
    recorder(stick);
    eng.pointer().down(0, {150, 150});
    eng.destroy(stick);
    eng.runFrame();
    eng.pointer().move(0, {160, 150});
    eng.pointer().up(0, {150, 150});
    EXPECT_EQ(journal, std::vector<std::string>{"Stick down"});
    EXPECT_FALSE(eng.pointer().pressed(0));
}

TEST_F(PointerInputTest, AButtonClicksOnlyWhenInteractableAndReleasedOverItself) {
    SceneObject* go = element("Go", {100, 100}, {100, 100});
    Button* b = button(go);
    // Pressed on, released elsewhere: no click.
    eng.pointer().down(0, {150, 150});
    eng.pointer().up(0, {500, 500});
    // Pressed elsewhere, released on it: no click either.
    eng.pointer().down(0, {500, 500});
    eng.pointer().up(0, {150, 150});
    EXPECT_TRUE(journal.empty());
    b->interactable = false;
    click({150, 150});
    EXPECT_TRUE(journal.empty());
    b->interactable = true;
    click({150, 150});
    EXPECT_EQ(journal, std::vector<std::string>{"Go clicked"});
}

TEST_F(PointerInputTest, AShownOverlayTakesEveryPressUntilItCloses) {
    SceneObject* go = element("Go", {100, 100}, {100, 100});
    button(go);
    Recorder* rec = recorder(element("Stick", {400, 100}, {100, 100}));
    bool shown = true;
    int id = PointerInput::addBlockingOverlay([&shown] { return shown; });
    click({150, 150});
    click({450, 150});
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(eng.pointer().receiverAt({150, 150}), nullptr);

    // Shown between press and release: the release still reaches the pressed element, the
    // click does not happen.
    shown = false;
    eng.pointer().down(0, {450, 150});
    shown = true;
    eng.pointer().up(0, {450, 150});
    EXPECT_EQ(journal, (std::vector<std::string>{"Stick down", "Stick up"}));
    EXPECT_EQ(rec->events.size(), 2u);

    shown = false;
    journal.clear();
    click({150, 150});
    EXPECT_EQ(journal, std::vector<std::string>{"Go clicked"});
    PointerInput::removeBlockingOverlay(id);
    shown = true;
    EXPECT_FALSE(PointerInput::overlayShown());
}

TEST_F(PointerInputTest, AnAimedPressPassesOverItsPanelMatesOnly) {
    // Two buttons of one panel laid over each other, and a panel above both.
    SceneObject* panel = element("Panel", {0, 0}, {800, 600});
    panel->addComponent<PanelGroup>();
    SceneObject* first = element("First", {100, 100}, {100, 100}, panel);
    button(first);
    SceneObject* second = element("Second", {100, 100}, {100, 100}, panel);
    button(second);
    EXPECT_EQ(eng.pointer().receiverAt({150, 150}), second);
    EXPECT_EQ(eng.pointer().receiverAt({150, 150}, first), first);

    eng.pointer().down(0, {150, 150}, first);
    eng.pointer().up(0, {150, 150});
    EXPECT_EQ(journal, std::vector<std::string>{"First clicked"});

    SceneObject* popup = element("Popup", {0, 0}, {800, 600});
    popup->addComponent<PanelGroup>();
    popup->addComponent<Image>();
    EXPECT_EQ(eng.pointer().receiverAt({150, 150}, first), nullptr);
    EXPECT_EQ(eng.pointer().elementAt({150, 150}, first), popup);
}

}  // namespace
}  // namespace engine
