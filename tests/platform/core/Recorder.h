// Test components that write each callback they receive into a shared journal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

struct Journal {
    std::vector<std::string> entries;
    void Add(std::string_view entry) { entries.emplace_back(entry); }
    int Count(const std::string& entry) const {
        int n = 0;
        for (auto& e : entries) n += e == entry;
        return n;
    }
};

class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void OnGUI() override { Add("OnGUI"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

private:
    void Add(const char* callback) { journal_.Add(label_ + "." + callback); }
    Journal& journal_;
    std::string label_;
};

// A frame hook that journals the engine's fixed points.
class HookRecorder : public FrameHook {
public:
    explicit HookRecorder(Journal& journal) : journal_(journal) {}
    void OnFrameStart() override { journal_.Add("hook.FrameStart"); }
    void OnPhysicsStep(float) override { journal_.Add("hook.PhysicsStep"); }
    void OnRender() override { journal_.Add("hook.Render"); }
    void OnGuiBegin() override { journal_.Add("hook.GuiBegin"); }
    void OnGuiEnd() override { journal_.Add("hook.GuiEnd"); }

private:
    Journal& journal_;
};
