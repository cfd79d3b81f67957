// Direct scene loads for game code: the switch happens at the end of the current frame.
#pragma once

#include <string>
#include <string_view>

class SceneManager {
public:
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static std::string ActiveSceneName();
    static int ActiveSceneBuildIndex();
};
