/*
 * Checks how UiLayout::Apply turns a JSON layout file into changes on a canvas: which elements it
 * finds or creates, which fields it sets, and which log line a bad piece leaves. The fixture
 * builds the small tree Canvas/Panel/Play; a test writes a layout into its own folder, applies it
 * and reads the elements back. The last test works without the fixture and opens real scenes with
 * the shipped layout.
 */
#include "game/scenes/UiLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/scenes/GameServices.h"

namespace {

class UiLayoutTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::LogCapture log;
    engine::SceneObject* canvas = nullptr;
    std::filesystem::path dir;

    void SetUp() override {
        canvas = eng.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        engine::SceneObject* panel = canvas->createChild("Panel");
        panel->addComponent<engine::UiRect>();
        engine::SceneObject* play = panel->createChild("Play");
        play->addComponent<engine::UiRect>();
        play->addComponent<engine::Image>();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name in the folder name keeps tests that run at the same time from
        // overwriting each other's layout.json.
        dir = std::filesystem::temp_directory_path() / (std::string("ui-layout-") + info->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string& text) {
        std::filesystem::path file = dir / "layout.json";
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before the path reaches Apply.
        std::ofstream(file) << text;
        return file.string();
    }
    // The path is relative to the canvas and must name an element with a UiRect, as neither lookup
    // is checked for null.
    engine::UiRect* rect(const char* path) {
        return canvas->find(path)->getComponent<engine::UiRect>();
    }
};

TEST_F(UiLayoutTest, EntriesPlaceLabelAndColourTheNamedElements) {
    // "label" puts its text on a child named Label, which the fixture did not make, whereas "text"
    // goes on the element itself; fontSize follows whichever of the two the entry uses.
    // Panel/Title is not in the fixture either and comes from "create".
    UiLayout::Apply(canvas, "Menu", write(R"({"Menu": [
        {"path": "Panel", "stretch": true},
        {"path": "Panel/Play", "anchor": [0.5, 0], "pivot": [0.5, 0], "size": [300, 70],
         "position": [0, 40], "color": [0, 1, 0], "label": "PLAY", "fontSize": 30},
        {"path": "Panel/Title", "create": true, "text": "HELLO", "fontSize": 50}]})"));
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_EQ(rect("Panel")->anchorMax, engine::Vec2(1.f, 1.f));
    engine::UiRect* play = rect("Panel/Play");
    EXPECT_EQ(play->anchorMin, engine::Vec2(0.5f, 0.f));
    EXPECT_EQ(play->sizeDelta, engine::Vec2(300.f, 70.f));
    EXPECT_EQ(play->anchoredPosition, engine::Vec2(0.f, 40.f));
    EXPECT_EQ(play->object()->getComponent<engine::Image>()->color, engine::Color::green());
    auto* label = canvas->find("Panel/Play/Label")->getComponent<engine::Text>();
    EXPECT_EQ(label->text, "PLAY");
    EXPECT_EQ(label->fontSize, 30);
    auto* title = canvas->find("Panel/Title")->getComponent<engine::Text>();
    EXPECT_EQ(title->text, "HELLO");
    EXPECT_EQ(title->fontSize, 50);
}

TEST_F(UiLayoutTest, AGridPlacesChildrenInRowsFromTheTop) {
    engine::SceneObject* list = canvas->createChild("List");
    list->addComponent<engine::UiRect>();
    for (int i = 0; i < 3; ++i) list->createChild("Item" + std::to_string(i));
    UiLayout::Apply(canvas, "Menu", write(R"({"Menu": [
        {"path": "List", "grid": {"columns": 2, "cell": [100, 50], "spacing": [10, 20]}}]})"));
    EXPECT_EQ(log.errorCount(), 0);
    // Two columns of 100 with a gap of 10 make a block 210 wide, and two rows of 50 with a gap of
    // 20 make it 120 high. Centred, its top left corner is (-105, 60). Item1 lies 110 further
    // right, at 5, and Item2 wraps to the second row, 70 lower, at -10.
    EXPECT_EQ(rect("List/Item0")->anchoredPosition, engine::Vec2(-105.f, 60.f));
    EXPECT_EQ(rect("List/Item1")->anchoredPosition, engine::Vec2(5.f, 60.f));
    EXPECT_EQ(rect("List/Item2")->anchoredPosition, engine::Vec2(-105.f, -10.f));
    EXPECT_EQ(rect("List/Item2")->sizeDelta, engine::Vec2(100.f, 50.f));
}

TEST_F(UiLayoutTest, BadPiecesLogOneLineEachAndTheRestApplies) {
    UiLayout::Apply(canvas, "Menu", write(R"({"Menu": [
        {"path": "Panel/Missing", "size": [1, 2]},
        {"path": "Panel/Play", "size": [1], "colour": [1, 0, 0], "position": [7, 8]},
        {"size": [1, 1]}]})"));
    // Entry 0 costs one line for its path; entry 1 costs two, for a "size" with a single number
    // and for the spelling "colour"; entry 2 costs one, as it has no path. Entry 1 still moves to
    // (7, 8) and keeps its size of 100 by 100.
    EXPECT_EQ(log.errorCount(), 4);
    const std::string file = (dir / "layout.json").string();
    EXPECT_TRUE(log.containsError(
        "UI layout " + file +
        ": Menu entry 0 (Panel/Missing) field path names no element of the canvas; left out"));
    EXPECT_TRUE(log.containsError(
        "UI layout " + file +
        ": Menu entry 1 (Panel/Play) field size is not a pair of numbers; left out"));
    EXPECT_TRUE(log.containsError(
        "UI layout " + file +
        ": Menu entry 1 (Panel/Play) field colour is not a layout field; left out"));
    EXPECT_TRUE(log.containsError("UI layout " + file +
                                  ": Menu entry 2 field path is missing or not text; left out"));
    EXPECT_EQ(rect("Panel/Play")->anchoredPosition, engine::Vec2(7.f, 8.f));
    EXPECT_EQ(rect("Panel/Play")->sizeDelta, engine::Vec2(100.f, 100.f));
}

TEST_F(UiLayoutTest, AlignmentsSetTheTextOrItsLabelAndTheScalerBlockScalesTheCanvas) {
    using engine::Text;
    UiLayout::Apply(canvas, "Menu", write(R"({
        "canvasScaler": {"referenceResolution": [640, 360], "screenMatchMode": "Expand",
                         "matchWidthOrHeight": 2},
        "Menu": [
        {"path": "Panel/Play", "label": "PLAY", "horizontalAlign": "Right"},
        {"path": "Panel/Title", "create": true, "text": "HI", "horizontalAlign": "Left",
         "verticalAlign": "Bottom"},
        {"path": "Panel", "horizontalAlign": "Left"},
        {"path": "Panel/Title", "verticalAlign": "Up"}]})"));
    auto* label = canvas->find("Panel/Play/Label")->getComponent<Text>();
    EXPECT_EQ(label->horizontalAlign, Text::Horizontal::Right);
    EXPECT_EQ(label->verticalAlign, Text::Vertical::Middle);
    // Entries apply in order: the second creates the title with "Bottom", and the fourth finds it
    // again but has its "Up" rejected.
    auto* title = canvas->find("Panel/Title")->getComponent<Text>();
    EXPECT_EQ(title->horizontalAlign, Text::Horizontal::Left);
    EXPECT_EQ(title->verticalAlign, Text::Vertical::Bottom) << "a bad value keeps the last";
    auto* scaler = canvas->getComponent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->referenceResolution, engine::Vec2(640.f, 360.f));
    EXPECT_EQ(scaler->screenMatchMode, engine::CanvasScaler::ScreenMatchMode::Expand);
    // The 2 lies outside 0 to 1, so this field alone is dropped; the resolution and mode of the
    // same block still apply.
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.f);
    // Both 1280 / 640 and 720 / 360 give 2, so the canvas measures 640 by 360 units.
    EXPECT_EQ(canvas->getComponent<engine::UiRect>()->size(), engine::Vec2(640.f, 360.f))
        << "a 1280 x 720 screen at twice the reference";
    const std::string file = (dir / "layout.json").string();
    EXPECT_EQ(log.errorCount(), 3);
    EXPECT_TRUE(log.containsError("UI layout " + file +
                                  ": canvasScaler field matchWidthOrHeight is not a number "
                                  "from 0 to 1; left out"));
    EXPECT_TRUE(log.containsError(
        "UI layout " + file +
        ": Menu entry 2 (Panel) field horizontalAlign has no text to align; left out"));
    EXPECT_TRUE(log.containsError("UI layout " + file +
                                  ": Menu entry 3 (Panel/Title) field verticalAlign is not "
                                  "\"Top\", \"Middle\" or \"Bottom\"; left out"));
}

TEST_F(UiLayoutTest, AMissingOrMalformedFileLeavesTheDefaultLayout) {
    UiLayout::Apply(canvas, "Menu", (dir / "none.json").string());
    std::filesystem::path broken = dir / "broken.json";
    std::ofstream(broken) << "{ not json";
    UiLayout::Apply(canvas, "Menu", broken.string());
    // One line for the file that does not exist and one for the file that does not parse.
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_EQ(rect("Panel/Play")->sizeDelta, engine::Vec2(100.f, 100.f));
}

TEST(UiLayoutShipped, EveryEntryOfTheShippedLayoutFindsItsElement) {
    // The real scenes with the shipped file: a renamed element would log here.
    engine::Engine eng;
    engine::LogCapture log;
    InstallGameServices(eng, AdPlayback::SelfClosing);
    // Chosen before Level1 opens, since a level spawns the car this preference numbers, counting
    // from 1.
    eng.preferences().setInt("Car", 1);
    for (const char* scene : {"MainMenu", "Level1", "LoadScreen"}) {
        eng.scenes().openNow(scene);
        eng.runFrames(2);
        EXPECT_EQ(eng.scenes().activeScene().name(), scene);
    }
    // A line that mentions the layout fails the test whatever its level, while lines on other
    // subjects are let through.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find("UI layout"), std::string::npos) << line.text;
}

}  // namespace
