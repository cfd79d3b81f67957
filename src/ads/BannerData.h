// One promoted game of the cross-promotion banner: its store package identifier, its title
// picture and three further pictures.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "platform/ui/Texture.h"

struct LoadContext;

struct BannerData {
    std::string gamelink;  // package identifier in the app store
    std::shared_ptr<Texture> gamebg;
    std::shared_ptr<Texture> Image1;
    std::shared_ptr<Texture> Image2;
    std::shared_ptr<Texture> Image3;
};

// Scene data: {"gamelink": "com.example.game", "gamebg": "textures/...png", "Image1": ...}.
void ReadValue(const nlohmann::json& j, BannerData& out, LoadContext& ctx);
