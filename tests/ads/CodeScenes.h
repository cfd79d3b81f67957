// Scenes built in code for the ads tests, by name, in the order added (their build indices), with
// the resource templates of another source (the data folder's, for the ads controller template).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

class CodeScenes : public SceneSource {
public:
    explicit CodeScenes(SceneSource& resources) : resources_(resources) {}

    void Add(std::string name, std::function<void(Scene&)> build) { scenes_.emplace_back(std::move(name), std::move(build)); }

    int BuildIndexOf(std::string_view name) const override {
        for (size_t i = 0; i < scenes_.size(); ++i)
            if (scenes_[i].first == name) return static_cast<int>(i);
        return -1;
    }
    std::string NameAtBuildIndex(int index) const override {
        return index >= 0 && index < static_cast<int>(scenes_.size()) ? scenes_[index].first : std::string();
    }
    void BuildScene(std::string_view name, Scene& staging) override {
        int index = BuildIndexOf(name);
        if (index < 0) throw std::runtime_error("no scene '" + std::string(name) + "'");
        scenes_[index].second(staging);
    }
    SceneObject& BuildResource(std::string_view name, Scene& staging) override {
        return resources_.BuildResource(name, staging);
    }

private:
    SceneSource& resources_;
    std::vector<std::pair<std::string, std::function<void(Scene&)>>> scenes_;
};
