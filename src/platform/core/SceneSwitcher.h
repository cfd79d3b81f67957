// Direct scene loads for game code: the switch happens at the end of the current frame.
#pragma once

#include <string>
#include <string_view>

class SceneSwitcher {
public:
    static void SwitchTo(std::string_view name);
    static void SwitchTo(int buildIndex);
    static std::string ActiveSceneName();
    static int ActiveSceneBuildIndex();
};
