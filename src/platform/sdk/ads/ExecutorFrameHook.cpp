/*
 * Ties the executor to the engine's frames through its own lifetime, so engine and executor must
 * outlive it.
 */
#include "platform/sdk/ads/ExecutorFrameHook.h"

ExecutorFrameHook::ExecutorFrameHook(Engine& engine, MainThreadExecutor& executor)
    : engine_(engine), executor_(executor) {
    engine.AddHook(*this);
}

ExecutorFrameHook::~ExecutorFrameHook() { engine_.RemoveHook(*this); }

void ExecutorFrameHook::OnFrameStart() { executor_.Drain(); }
