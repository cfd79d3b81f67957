// The command line's --press, --tap and --key go through the frame's input exactly as a finger
// or a key would: a press is a tap at the element's centre and does nothing when it is covered.
#include <gtest/gtest.h>

#include "app/CommandLineInput.h"
#include "platform/input/ScriptedInput.h"
#include "platform/os/HeadlessOs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Placement.h"

namespace {

// A canvas with one button, run frame by frame on parsed arguments. Members are built in the order
// they are declared: the engine first, since input, ui and canvas are made from it, and options
// before commandLine, which is given them. The horn is added only in the constructor's body, after
// commandLine exists.
struct CommandLineScene {
    explicit CommandLineScene(const std::vector<std::string>& args, int width = 1280, int height = 800)
        : os(Device(width, height)), options(ParseOptions(args).options) {
        engine.SetService<OsServices>(&os);
        canvas.Attach<Canvas>();
        horn = &AddButton("Horn", {-200, -200, 100, 100}, hornClicks);
    }
    static SimulatedDevice Device(int width, int height) {
        SimulatedDevice d;
        d.screenWidth = width;
        d.screenHeight = height;
        return d;
    }
    // The rectangle's x and y run from the screen's bottom-right corner to the button's own, so
    // the horn at -200 and 100 wide has its centre 250 in from each edge. The listener keeps a
    // reference to the counter, which must live as long as the button can be clicked.
    Button& AddButton(const std::string& name, Rect r, int& clicks) {
        SceneObject& o = engine.CreateObject(name, &canvas.transform());
        Placement& p = o.Attach<Placement>();
        p.anchor = Anchor::BottomRight;
        p.x = r.x, p.y = r.y, p.width = r.width, p.height = r.height;
        o.Attach<Image>();
        Button& b = o.Attach<Button>();
        b.whenClicked.Listen([&clicks] { ++clicks; });
        return b;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.RunFrame(1 / 60.0f);
    }

    Engine engine;
    HeadlessOs os;
    ScriptedInput input{engine};
    UiSystem ui{engine};
    Options options;
    SceneObject& canvas = engine.CreateObject("Canvas");
    int hornClicks = 0;
    Button* horn = nullptr;
    CommandLineInput commandLine{engine, ui, options};
};

TEST(CommandLineInputTest, APressTapsTheButtonAtItsPathOnScreensOfAnyShape) {
    for (auto [width, height] : {std::pair{1280, 800}, {2400, 1080}}) {
        // The second press names an object that does not exist; it must leave the click count at
        // 1.
        CommandLineScene s({"--press", "Canvas/Horn@3", "--press", "Canvas/Nothing@4"}, width, height);
        s.Run(2);
        EXPECT_EQ(s.hornClicks, 0);
        s.Run(1);
        EXPECT_TRUE(s.horn->pressed());  // down in its frame
        s.Run(1);
        EXPECT_EQ(s.hornClicks, 1);  // up in the next
        s.Run(5);
        EXPECT_EQ(s.hornClicks, 1);
    }
}

TEST(CommandLineInputTest, APressOnACoveredButtonDoesNothing) {
    int coverClicks = 0;
    CommandLineScene s({"--press", "Canvas/Horn@2"});
    // On 1280 x 800 the cover spans 830 to 1130 across and 350 to 650 down, so the horn's centre
    // at 1030,550 lies under it.
    s.AddButton("Cover", {-150, -150, 300, 300}, coverClicks);
    s.Run(4);
    EXPECT_EQ(s.hornClicks, 0);
    EXPECT_EQ(coverClicks, 1);  // the finger landed on what covers it
}

TEST(CommandLineInputTest, ATapIsInReferenceUnits) {
    // The horn's centre is at (1280 - 250, 800 - 250) reference units on a 1280 x 800 screen.
    CommandLineScene s({"--tap", "1030,550@1", "--tap", "10,10@3"});
    // Four frames let both taps go down and up, in frames 1 to 2 and 3 to 4; the one at 10,10
    // misses the horn.
    s.Run(4);
    EXPECT_EQ(s.hornClicks, 1);
}

TEST(CommandLineInputTest, AHeldKeyShowsPressedOnceAndDrivesTheControlsUntilItsLastFrame) {
    CommandLineScene s({"--key", "escape@2", "--key", "up@2-3", "--key", "space@2-3", "--key", "left@3"});
    std::vector<std::string> seen;
    auto frame = [&] {
        s.Run(1);
        const InputState& state = *s.engine.service<InputState>();
        std::string line = state.keysDown.count("escape") ? "escape " : "";
        if (Input::Axis("Vertical") > 0) line += "throttle ";
        if (Input::Held("Handbrake")) line += "handbrake ";
        if (Input::Axis("Horizontal") < 0 && Input::acceleration().x < 0) line += "left";
        seen.push_back(line);
    };
    for (int i = 0; i < 5; ++i) frame();
    // Entry 0 is frame 1. Escape shows in frame 2 alone, while up and space last through frame 3,
    // where left joins them.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "escape throttle handbrake ", "throttle handbrake left", "", ""}));
}

}  // namespace
