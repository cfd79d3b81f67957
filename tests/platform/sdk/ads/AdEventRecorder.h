// Test helper: wires every handler of an ad object to a thread-safe record of what arrived,
// on which thread, with which error code.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/InterstitialAd.h"
#include "platform/sdk/ads/RewardedAd.h"

// The handlers keep a pointer to the recorder, so it must exist for as long as an attached ad can
// still deliver events. Worker threads add entries while the test reads copies of them.
class AdEventRecorder {
public:
    struct Entry {
        std::string ad;
        std::string event;
        std::thread::id thread;
        // Has a meaning only for the two failure events; other entries keep this default.
        AdFailureCode error = AdFailureCode::InternalError;
        std::string errorText;
    };

    // The name is captured by value, so the caller's string may go away after the call.
    void Attach(AdHandle& ad, const std::string& name) {
        ad.OnLoaded([this, name] { Add(name, "loaded"); });
        ad.OnLoadFailed([this, name](const AdFailure& e) { Add(name, "failed to load", &e); });
        ad.OnOpened([this, name] { Add(name, "opening"); });
        ad.OnClosed([this, name] { Add(name, "closed"); });
        ad.OnPaid([this, name](const PaidAmount&) { Add(name, "paid"); });
    }
    void Attach(FullScreenAd& ad, const std::string& name) {
        Attach(static_cast<AdHandle&>(ad), name);
        ad.OnShowFailed([this, name](const AdFailure& e) { Add(name, "failed to show", &e); });
    }
    // Each overload adds the handlers of its own level and passes the rest down. The cast selects
    // the base overload; without it the call would come back to this one for ever.
    void Attach(RewardedAd& ad, const std::string& name) {
        Attach(static_cast<FullScreenAd&>(ad), name);
        ad.OnRewardEarned([this, name](const Reward&) { Add(name, "reward"); });
    }

    // Returns a copy made under the lock, so a test can walk through it while further events
    // arrive.
    std::vector<Entry> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    // "ad:event" in arrival order, e.g. {"i:opening", "i:paid", "i:closed"}.
    std::vector<std::string> Sequence() const {
        std::vector<std::string> sequence;
        for (const auto& e : Entries()) sequence.push_back(e.ad + ":" + e.event);
        return sequence;
    }
    // Counts the event over all attached ads, whatever their names.
    int Count(const std::string& event) const {
        auto entries = Entries();
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.event == event; }));
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

private:
    // Runs inside the ad's handler, so the thread noted is the one that delivered the event. The
    // error is read during the call and its pointer is not kept.
    void Add(const std::string& ad, const std::string& event, const AdFailure* error = nullptr) {
        std::lock_guard lock(mutex_);
        Entry entry;
        entry.ad = ad;
        entry.event = event;
        entry.thread = std::this_thread::get_id();
        if (error) {
            entry.error = error->code();
            entry.errorText = error->ToString();
        }
        entries_.push_back(entry);
    }

    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};
