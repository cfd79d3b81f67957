// A small retained-UI scene built in code: an engine with a simulated screen, the UI system,
// scripted input, and helpers to add canvases and elements and to tap them.
#pragma once

#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/os/HeadlessOs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Placement.h"
#include "platform/ui/UiSystem.h"

struct UiScene {
    explicit UiScene(int width = 1280, int height = 800) : os(Device(width, height)) {
        engine.SetService<OsServices>(&os);
    }
    static SimulatedDevice Device(int width, int height) {
        SimulatedDevice d;
        d.screenWidth = width;
        d.screenHeight = height;
        return d;
    }

    SceneObject& AddCanvas(const std::string& name, int order = 0) {
        SceneObject& o = engine.CreateObject(name);
        o.Attach<Canvas>().order = order;
        return o;
    }
    SceneObject& AddElement(SceneObject& parent, const std::string& name, Anchor anchor, Rect r) {
        SceneObject& o = engine.CreateObject(name, &parent.transform());
        Placement& p = o.Attach<Placement>();
        p.anchor = anchor;
        p.x = r.x, p.y = r.y, p.width = r.width, p.height = r.height;
        return o;
    }
    Button& AddButton(SceneObject& parent, const std::string& name, Rect r, int* clicks) {
        SceneObject& o = AddElement(parent, name, Anchor::TopLeft, r);
        o.Attach<Image>();
        Button& b = o.Attach<Button>();
        b.whenClicked.Listen([clicks] { ++*clicks; });
        return b;
    }
    // A finger's touch in the next frame, at screen pixels from the top-left corner.
    void Touch(int finger, float x, float y, TouchPhase phase) {
        ::Touch t;
        t.finger = finger;
        t.position = {x, static_cast<float>(os.screenHeight()) - y, 0};
        t.phase = phase;
        input.AddTouch(t);
    }
    void Frame() { engine.RunFrame(1 / 60.0f); }
    void Tap(float x, float y, int finger = 0) {
        Touch(finger, x, y, TouchPhase::Down);
        Frame();
        Touch(finger, x, y, TouchPhase::Up);
        Frame();
    }

    Engine engine;
    HeadlessOs os;
    ScriptedInput input{engine};
    UiSystem ui{engine};
};
