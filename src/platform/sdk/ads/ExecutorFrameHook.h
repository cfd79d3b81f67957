// Runs the ads SDK's main-thread executor at the start of every frame, so that work the SDK's
// handlers queue from the worker thread runs on the main thread before the frame's components.
//
//   ExecutorFrameHook drain(engine, ads.executor());   // lives as long as the engine runs frames
//
// Hooks run in the order they were added: add this one after any hook that moves the SDK clock,
// so the events that clock makes due are handled in the same frame.
#pragma once

#include "platform/core/Engine.h"
#include "platform/sdk/ads/MainThreadExecutor.h"

class ExecutorFrameHook final : public FrameHook {
public:
    ExecutorFrameHook(Engine& engine, MainThreadExecutor& executor);
    ~ExecutorFrameHook() override;
    ExecutorFrameHook(const ExecutorFrameHook&) = delete;
    ExecutorFrameHook& operator=(const ExecutorFrameHook&) = delete;

    void OnFrameStart() override;

private:
    Engine& engine_;
    MainThreadExecutor& executor_;
};
