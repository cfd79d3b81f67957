/*
 * Carries one started coroutine, with those nested in it, from wait to wait. Awaiting a Wait
 * records the suspended coroutine and its due time in the runner; ReadyToResume checks these
 * against the clocks and Resume continues from there. Finish, reached from Stop or Resume, takes
 * the sequence off its component's count and destroys it.
 */
#include "platform/core/Sequence.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace {
// Game and real clocks advance in float frame steps; a wait that ends "at" a frame's time counts as over.
constexpr double kTimeEpsilon = 1e-6;
}

void Wait::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    SequenceRunner* runner = h.promise().runner;
    // The waiting coroutine may be a nested one, so Resume must continue this handle rather than
    // the root.
    runner->SetCurrent(h);
    runner->SetWait(clock, seconds);
}

SequenceRunner::SequenceRunner(Component& owner, Sequence::Handle root)
    : owner_(&owner), ownerIndex_(owner.handle().index), ownerGeneration_(owner.handle().generation), root_(root),
      current_(root) {
    root_.promise().runner = this;
    ++owner.sequenceCount_;
}

SequenceRunner::~SequenceRunner() {
    if (root_) root_.destroy();
}

Component* SequenceRunner::owner() const {
    return static_cast<Component*>(Object::Resolve({ownerIndex_, ownerGeneration_}));
}

void SequenceRunner::SetWait(WaitClock clock, double seconds) {
    const TimeState& now = Engine::Current()->time();
    clock_ = clock;
    waitFrame_ = now.frameCount;
    resumeAt_ = (clock == WaitClock::Real ? now.realTime : now.time) + seconds;
}

bool SequenceRunner::ReadyToResume(double gameTime, double realTime, int frame) const {
    // A wait begun in frame 7 is refused until frame 8, even when its time is 0 seconds.
    if (finished_ || running_ || frame <= waitFrame_) return false;
    switch (clock_) {
        case WaitClock::Game: return gameTime + kTimeEpsilon >= resumeAt_;
        case WaitClock::Real: return realTime + kTimeEpsilon >= resumeAt_;
        case WaitClock::Frame: return true;
    }
    return false;
}

void SequenceRunner::Resume() {
    if (finished_) return;
    running_ = true;
    current_.resume();
    running_ = false;
    if (stopped_ || root_.done()) {
        Component* component = owner();
        if (root_.done() && root_.promise().error && component) {
            try {
                std::rethrow_exception(root_.promise().error);
            } catch (const std::exception& e) {
                Engine::LogCallbackError(*component, "a timed sequence", e.what());
            } catch (...) {
                Engine::LogCallbackError(*component, "a timed sequence", "unknown exception");
            }
        }
        Finish();
    }
}

void SequenceRunner::Stop() {
    stopped_ = true;
    // A coroutine must not be destroyed while it executes, so a Stop from inside only sets the
    // flag, and Resume finishes once control returns.
    if (!running_) Finish();
}

void SequenceRunner::Finish() {
    if (finished_) return;
    finished_ = true;
    if (Component* component = owner()) --component->sequenceCount_;
    // Nested sequences being awaited live in their caller's frame, so destroying the root frees
    // them too. Clearing the handle keeps the destructor from destroying it twice.
    root_.destroy();
    root_ = {};
}
