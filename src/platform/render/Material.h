// A surface description: colour, shader name and shader keywords. Shared by the renderers that
// use it until one of them asks for its own copy (MeshDrawer::material()).
#pragma once

#include <set>
#include <string>

#include "platform/core/Math.h"

struct Material {
    std::string name;
    Color color = Color::White();
    Color emission = Color::Black();  // added to the lit colour while "_EMISSION" is on
    std::string shader = "standard";
    std::set<std::string, std::less<>> keywords;

    void EnableKeyword(const std::string& keyword) { keywords.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords.count(keyword) > 0; }
};
