// Test components that write each callback they receive into a shared journal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

// Entries stay in the order the callbacks ran, so a test can compare the whole list for order or
// use Count for one exact, full string such as "a.OnFrame".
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
    // The journal is kept by reference and is still written to by OnDisabled and OnDestroyed, so
    // declare it before the engine that owns this component. The label tells several recorders
    // sharing one journal apart: label "a" gives "a.OnCreate".
    Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void OnCreate() override { Add("OnCreate"); }
    void OnEnabled() override { Add("OnEnabled"); }
    void OnFirstFrame() override { Add("OnFirstFrame"); }
    void OnFrame() override { Add("OnFrame"); }
    void OnLateFrame() override { Add("OnLateFrame"); }
    void OnPhysicsStep() override { Add("OnPhysicsStep"); }
    void OnGuiPass() override { Add("OnGuiPass"); }
    void OnDisabled() override { Add("OnDisabled"); }
    void OnDestroyed() override { Add("OnDestroyed"); }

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
    // Written as "hook.PhysicsStep", not under the method's own name; expected lists must use that
    // text. The step length is ignored.
    void OnFixedStep(float) override { journal_.Add("hook.PhysicsStep"); }
    void OnRender() override { journal_.Add("hook.Render"); }
    void OnGuiBegin() override { journal_.Add("hook.GuiBegin"); }
    void OnGuiEnd() override { journal_.Add("hook.GuiEnd"); }

private:
    Journal& journal_;
};
