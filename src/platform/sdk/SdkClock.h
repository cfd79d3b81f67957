// The clock of the simulated SDKs: latencies, auto-close and ad expiry are measured on it.
// The game uses the real-time clock; tests use a manual clock that stands still until Advance(),
// so an hour-long expiry or a 2-second auto-close takes no real time.
//
//   auto clock = SdkClock::Manual();
//   AdsSdk ads(AdsSdkSettings{}, clock);
//   ...                                   // load an ad: nothing arrives yet
//   clock->Advance(std::chrono::seconds(1));
//   ads.WaitUntilIdle();                  // every event due by now has been delivered
//
// Thread-safe. Workers subscribe to be woken when a manual clock moves.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class SdkClock {
public:
    using Duration = std::chrono::milliseconds;

    static std::shared_ptr<SdkClock> RealTime();
    // Starts at zero and moves only through Advance.
    static std::shared_ptr<SdkClock> Manual();

    // Time since the clock was made.
    Duration Now() const;
    bool isManual() const { return manual_; }
    // Manual clocks only; a real-time clock logs an error and stays as it is.
    void Advance(Duration by);
    // The steady-clock moment at which a real-time clock reads `due` (max() for a manual clock).
    std::chrono::steady_clock::time_point RealDeadline(Duration due) const;

    int Subscribe(std::function<void()> onAdvance);
    void Unsubscribe(int id);

    explicit SdkClock(bool manual);

private:
    struct Subscriber {
        int id;
        std::function<void()> onAdvance;
    };

    const bool manual_;
    const std::chrono::steady_clock::time_point start_;
    std::atomic<int64_t> manualNowMs_{0};
    std::mutex subscribersMutex_;
    std::vector<Subscriber> subscribers_;
    int nextSubscriberId_ = 1;
};
