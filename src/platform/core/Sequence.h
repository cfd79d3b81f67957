// Timed sequences: C++20 coroutines attached to a component.
//
//   Sequence MovePessangers() {
//       for (auto& p : passengers) { p->SetActive(true); co_await WaitGame(2.0f); }
//   }
//   StartSequence(MovePessangers());
//
// StartSequence runs the body at once up to its first wait. Every wait names its clock:
// WaitGame counts scaled game time (it stalls at time scale 0), WaitReal counts real time,
// NextFrame resumes on the next frame. No wait resumes in the frame it began. Waiting sequences
// resume once per frame, after the every-frame callbacks, in the order they were started.
// `co_await Other()` runs a nested sequence to its end. A sequence ends when its component's
// object is deactivated or destroyed, when StopAllSequences() is called on the component, or when
// its scene is unloaded; disabling the component alone does not stop it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

class SequenceRunner;

class [[nodiscard]] Sequence {
public:
    struct promise_type {
        SequenceRunner* runner = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct FinalAwaiter {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    auto next = h.promise().continuation;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return FinalAwaiter{};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&&) = delete;
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a sequence runs it inside the caller's; its errors surface in the caller.
    struct Nested {
        Handle child;
        bool await_ready() { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent);
        void await_resume() {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Nested operator co_await() && { return Nested{handle_}; }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    Handle handle_;
};

enum class WaitClock { Game, Real, Frame };

// The awaitable behind WaitGame, WaitReal and NextFrame.
struct Wait {
    WaitClock clock;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};

inline Wait WaitGame(double seconds) { return {WaitClock::Game, seconds}; }
inline Wait WaitReal(double seconds) { return {WaitClock::Real, seconds}; }
inline Wait NextFrame() { return {WaitClock::Frame, 0}; }

// Bookkeeping of one started sequence; owned by the engine.
class SequenceRunner {
public:
    SequenceRunner(class Component& owner, Sequence::Handle root);
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    Component* owner() const;
    bool finished() const { return finished_; }
    bool ReadyToResume(double gameTime, double realTime, int frame) const;
    void Resume();
    // Ends the sequence; if it is running now, it ends at its next wait.
    void Stop();

    void SetCurrent(std::coroutine_handle<> h) { current_ = h; }
    void SetWait(WaitClock clock, double seconds);

private:
    void Finish();

    class Component* owner_;
    uint32_t ownerIndex_, ownerGeneration_;
    Sequence::Handle root_;
    std::coroutine_handle<> current_;
    WaitClock clock_ = WaitClock::Frame;
    double resumeAt_ = 0;
    int waitFrame_ = 0;
    bool running_ = false;
    bool stopped_ = false;
    bool finished_ = false;
};

inline std::coroutine_handle<> Sequence::Nested::await_suspend(Handle parent) {
    child.promise().runner = parent.promise().runner;
    child.promise().continuation = parent;
    if (child.promise().runner) child.promise().runner->SetCurrent(child);
    return child;
}
