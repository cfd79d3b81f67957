// One promoted game of the cross-promotion native: its store package identifier and its picture.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "platform/ui/Texture.h"

struct LoadContext;

struct NativeData {
    std::string gamelink;  // package identifier in the app store
    std::shared_ptr<Texture> ads_sprite;
};

// Scene data: {"gamelink": "com.example.game", "ads_sprite": "textures/...png"}.
void ReadValue(const nlohmann::json& j, NativeData& out, LoadContext& ctx);
