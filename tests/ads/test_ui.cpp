// The UI pieces the ads code draws and reads with: the texture loader and the retained button.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextureFile.h"

namespace {

TEST(TextureFileTest, ReadsThePixelSizeAndRefusesFilesThatAreNoPictures) {
    // Paths are given relative to the data folder, and the texture keeps that relative path, not
    // the full one.
    DesktopDataFiles data(SR_SOURCE_DIR "/data");
    auto texture = LoadTextureFile(data.Read("textures/cp_native_city_bus.png"));
    EXPECT_EQ(texture->path, "textures/cp_native_city_bus.png");
    EXPECT_EQ(texture->width, 150);
    EXPECT_EQ(texture->height, 125);
    try {
        // FAIL returns from the test if nothing is thrown, while an exception of another type
        // passes the catch and is reported by the test framework as a failure.
        LoadTextureFile(data.Read("resources/AdsController.json"));
        FAIL() << "a JSON file was taken for a picture";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'resources/AdsController.json' is not a picture"), std::string::npos);
    }
}

// Each of the three conditions is switched off alone and the earlier ones are restored first, so
// every refused click has exactly one cause. Only the first click counts, which gives 1.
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
