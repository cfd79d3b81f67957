// The UI pieces the ads code draws and reads with: the texture loader, the immediate-mode GUI
// with its matrix and recorded clicks, and the retained button.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RecordingGui.h"
#include "platform/ui/TextureFile.h"

namespace {

TEST(TextureFileTest, ReadsThePixelSizeAndRefusesFilesThatAreNoPictures) {
    DesktopDataFiles data(SR_SOURCE_DIR "/data");
    auto texture = LoadTextureFile(data.Read("textures/cp_native_city_bus.png"));
    EXPECT_EQ(texture->path, "textures/cp_native_city_bus.png");
    EXPECT_EQ(texture->width, 150);
    EXPECT_EQ(texture->height, 125);
    try {
        LoadTextureFile(data.Read("resources/AdsController.json"));
        FAIL() << "a JSON file was taken for a picture";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'resources/AdsController.json' is not a picture"), std::string::npos);
    }
}

// Draws a scaled layout with one button, as a menu of the reference size would.
class Menu : public Component {
public:
    int clicks = 0;
    Texture picture{"textures/ad_background.png", 8, 8};
    void OnGuiPass() override {
        ImmediateGui& gui = *engine().service<ImmediateGui>();
        gui.SetMatrix(GuiMatrix::ReferenceToScreen(640, 1600));
        gui.Box({100, 100, 200, 50}, "Level 2");
        if (gui.Button({100, 200, 200, 50}, "Play")) ++clicks;
        gui.DrawTexture({0, 0, 1280, 800}, &picture);
        gui.DrawTexture({0, 0, 10, 10}, nullptr);
    }
};

// Draws in screen pixels after the menu, so it sets the identity matrix first.
class Plain : public Component {
public:
    void OnGuiPass() override {
        ImmediateGui& gui = *engine().service<ImmediateGui>();
        EXPECT_EQ(gui.matrix(), GuiMatrix::ReferenceToScreen(640, 1600));  // carried over from the menu
        gui.SetMatrix(GuiMatrix{});
        gui.Label({10, 20, 30, 40}, "plain");
    }
};

TEST(RecordingGuiTest, RecordsScreenRectanglesUnderTheMatrixAndLandsAClickInTheNextPassOnly) {
    Engine engine;
    RecordingGui gui(engine);
    SceneObject& object = engine.CreateObject("Menu");
    Menu& menu = object.Attach<Menu>();
    engine.CreateObject("Plain").Attach<Plain>();
    engine.RunFrame(1 / 60.0f);

    using Kind = RecordingGui::Kind;
    ASSERT_EQ(gui.draws().size(), 4u);  // no texture, no draw
    EXPECT_EQ(gui.draws()[0].kind, Kind::Box);
    EXPECT_EQ(gui.draws()[0].rect, (Rect{50, 200, 100, 100}));
    EXPECT_EQ(gui.draws()[1].text, "Play");
    EXPECT_EQ(gui.DrawsOf(Kind::Texture)[0].rect, (Rect{0, 0, 640, 1600}));
    EXPECT_EQ(gui.DrawsOf(Kind::Label)[0].rect, (Rect{10, 20, 30, 40}));

    gui.ClickAt(60, 410);  // inside "Play" on the screen
    EXPECT_EQ(menu.clicks, 0);
    engine.RunFrame(1 / 60.0f);
    EXPECT_EQ(menu.clicks, 1);
    engine.RunFrame(1 / 60.0f);
    EXPECT_EQ(menu.clicks, 1);
}

TEST(RecordingGuiTest, EveryPassStartsFromTheIdentityMatrix) {
    Engine engine;
    RecordingGui gui(engine);
    gui.SetMatrix(GuiMatrix::ReferenceToScreen(640, 400));
    engine.RunFrame(1 / 60.0f);
    EXPECT_EQ(gui.matrix(), GuiMatrix{});
}

TEST(ButtonTest, AClickRunsTheListenersOnlyWhileInteractableEnabledAndActive) {
    Engine engine;
    SceneObject& object = engine.CreateObject("Button");
    Button& button = object.Attach<Button>();
    int clicks = 0;
    button.whenClicked.Listen([&] { ++clicks; });
    button.Click();
    button.interactable = false;
    button.Click();
    button.interactable = true;
    button.SetEnabled(false);
    button.Click();
    button.SetEnabled(true);
    object.SetActive(false);
    button.Click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
