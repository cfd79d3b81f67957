// Screenshots written as PNG files the right way up.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/render/gl/ScreenshotFile.h"

namespace {

// The process id in the folder's name keeps test runs going on at the same time out of each
// other's files. The destructor also runs after a failed ASSERT, and remove_all does not mind a
// folder that was never made.
struct ScreenshotFile : ::testing::Test {
    std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                   ("sr_screenshot_test_" + std::to_string(getpid()));
    ~ScreenshotFile() override { std::filesystem::remove_all(folder); }
};

TEST_F(ScreenshotFile, ThePngShowsTheLastRowOfTheFrameOnTop) {
    // Two pixels wide, three rows bottom-up: red, green, blue.
    std::vector<uint8_t> frame;
    for (uint8_t row : {0, 1, 2})
        for (int x = 0; x < 2; ++x) frame.insert(frame.end(), {uint8_t(row == 0 ? 255 : 0), uint8_t(row == 1 ? 255 : 0), uint8_t(row == 2 ? 255 : 0), 255});
    std::string path = (folder / "new" / "shot.png").string();  // the folder is made
    std::string error;
    ASSERT_TRUE(WriteScreenshotPng(path, 2, 3, frame, error)) << error;

    int w = 0, h = 0, channels = 0;
    // Asking for four channels fixes the pixel size at 4 bytes whatever the file holds, which the
    // indexes below count on.
    unsigned char* image = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(image[2], 255) << "top row: the frame's last, blue";
    // Row 2 x 2 pixels x 4 bytes = byte 16, the red of the bottom row's first pixel.
    EXPECT_EQ(image[2 * 4 * 2 + 0], 255) << "bottom row: the frame's first, red";
    stbi_image_free(image);
}

TEST_F(ScreenshotFile, AFrameOfTheWrongSizeOrAnUnwritablePathIsRefused) {
    std::string error;
    // A 4 x 4 frame needs 4 x 4 x 4 = 64 bytes.
    EXPECT_FALSE(WriteScreenshotPng((folder / "a.png").string(), 4, 4, std::vector<uint8_t>(10), error));
    EXPECT_NE(error.find("not 4 x 4"), std::string::npos) << error;
    // Four bytes are right for one pixel, so here the path is what fails.
    EXPECT_FALSE(WriteScreenshotPng("/proc/no-such-folder/a.png", 1, 1, std::vector<uint8_t>(4), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
