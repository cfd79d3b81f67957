/*
 * Turns each ad call into events that reach the ad's handlers later. A load or show settles its
 * result under mutex_ and gives it to EmitLocked, which queues it on worker_; when it falls due,
 * Deliver updates the ad's state through ApplyLocked, releases the mutex and then dispatches.
 * Methods ending in Locked need mutex_ held by the caller, and as it is not recursive they must
 * not call the public methods that take it. Queued work cannot be withdrawn, so it carries a load
 * generation or show number and does nothing once that is out of date.
 */
#include "platform/sdk/ads/AdsSdkCore.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"

namespace {
constexpr std::string_view kPublisherPrefix = "sim-unit/";
constexpr size_t kPublisherDigits = 16;
constexpr size_t kSlotDigits = 10;

bool AllDigits(std::string_view text) {
    // The unsigned char parameter matters: isdigit is undefined for negative char values. Empty
    // text passes, so the caller checks the lengths.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// "sim-unit/<16-digit publisher>/<10-digit slot>".
bool IsWellFormedUnitId(std::string_view id) {
    if (!id.starts_with(kPublisherPrefix)) return false;
    id.remove_prefix(kPublisherPrefix.size());
    size_t slash = id.find('/');
    // After the prefix the text must be 16 + 1 + 10 = 27 characters with its first slash at index
    // 16. A missing slash gives npos, which fails the same test.
    if (slash != kPublisherDigits || id.size() != kPublisherDigits + 1 + kSlotDigits) return false;
    return AllDigits(id.substr(0, slash)) && AllDigits(id.substr(slash + 1));
}

// Expects a failed outcome. Fill has no message of its own and would come out as an internal
// error.
AdFailure LoadError(LoadOutcome outcome, const std::string& unitId) {
    switch (outcome) {
        case LoadOutcome::NoFill: return {AdFailureCode::NoFill, "No ad is available for this request."};
        case LoadOutcome::NetworkError:
            return {AdFailureCode::NetworkError, "The request failed because the network could not be reached."};
        case LoadOutcome::InvalidRequest:
            return {AdFailureCode::InvalidRequest, unitId.empty() ? "The ad unit identifier is empty."
                                                                : "Malformed ad unit identifier '" + unitId + "'."};
        case LoadOutcome::InternalError:
        case LoadOutcome::Fill: break;
    }
    return {AdFailureCode::InternalError, "The ads SDK hit an internal error."};
}

double Clamped(double rate, const char* name) {
    // NaN fails both comparisons, so it goes on to be replaced like any other bad rate: 1.5
    // becomes 1, -0.2 becomes 0.
    if (rate >= 0 && rate <= 1) return rate;
    double clamped = rate > 1 ? 1.0 : 0.0;  // NaN goes to 0 as well
    Log::Warning(std::string("Ads SDK: ") + name + " " + std::to_string(rate) + " is outside 0..1; using " +
                 std::to_string(clamped));
    return clamped;
}

std::chrono::milliseconds NonNegative(std::chrono::milliseconds value, const char* name) {
    if (value.count() >= 0) return value;
    Log::Warning(std::string("Ads SDK: ") + name + " is negative; using 0");
    return std::chrono::milliseconds(0);
}
}  // namespace

// Runs before the constant settings_ is set, so the rest of the class can rely on rates within
// 0..1, durations and counts that are not negative, and a positive density.
AdsSdkSettings AdsSdkCore::Sanitized(AdsSdkSettings s) {
    s.fillRate = Clamped(s.fillRate, "fillRate");
    s.showFailureRate = Clamped(s.showFailureRate, "showFailureRate");
    s.networkErrorRate = Clamped(s.networkErrorRate, "networkErrorRate");
    s.internalErrorRate = Clamped(s.internalErrorRate, "internalErrorRate");
    // The network rate wins: 0.7 and 0.5 become 0.7 and 0.3. DrawOutcomeLocked needs a sum of at
    // most 1, as it shares out what is left between fill and no fill.
    if (s.networkErrorRate + s.internalErrorRate > 1) {
        Log::Warning("Ads SDK: error rates add up to more than 1; internalErrorRate reduced");
        s.internalErrorRate = 1 - s.networkErrorRate;
    }
    s.initLatency = NonNegative(s.initLatency, "initLatency");
    s.loadLatency = NonNegative(s.loadLatency, "loadLatency");
    s.loadLatencyJitter = NonNegative(s.loadLatencyJitter, "loadLatencyJitter");
    s.eventLatency = NonNegative(s.eventLatency, "eventLatency");
    s.autoCloseAfter = NonNegative(s.autoCloseAfter, "autoCloseAfter");
    s.adExpiry = NonNegative(s.adExpiry, "adExpiry");
    s.networkCheckInterval = NonNegative(s.networkCheckInterval, "networkCheckInterval");
    s.bannerRefreshInterval = NonNegative(s.bannerRefreshInterval, "bannerRefreshInterval");
    s.throttleWindow = NonNegative(s.throttleWindow, "throttleWindow");
    if (s.throttleFailures < 0) {
        Log::Warning("Ads SDK: throttleFailures is negative; no throttling");
        s.throttleFailures = 0;
    }
    // Written as a negated test so that NaN is caught too; `pixelDensity <= 0` would let it
    // through.
    if (!(s.pixelDensity > 0)) {
        Log::Warning("Ads SDK: pixelDensity must be positive; using 1");
        s.pixelDensity = 1;
    }
    return s;
}

// Members are built in the order the class declares them, so settings_ is already sanitised when
// it seeds random_, and clock_ is set before worker_ takes it.
AdsSdkCore::AdsSdkCore(AdsSdkSettings settings, std::shared_ptr<SdkClock> clock)
    : settings_(Sanitized(std::move(settings))),
      clock_(std::move(clock)),
      random_(settings_.seed),
      worker_(clock_, "ads") {}

// Queued tasks hold a bare `this`, so the worker has to stop before the core goes away.
void AdsSdkCore::Shutdown() { worker_.Stop(); }

void AdsSdkCore::CheckThread(const char* call) {
    if (!settings_.reportOffThreadCalls || std::this_thread::get_id() == ownerThread_) return;
    // The exchange returns the old value, so when several threads get here together just one of
    // them logs.
    if (offThreadReported_.exchange(true)) return;
    Log::Error(std::string("Ads SDK: ") + call +
               " was called from a thread other than the main thread; the SDK expects every call there");
}

// Only reports the configured startup result; nothing is stored, and Load does not wait for it. A
// failed startup still calls back after initLatency, with ready false.
void AdsSdkCore::Initialize(std::function<void(const StartupStatus&)> onComplete) {
    CheckThread("Initialize");
    if (!onComplete || settings_.startup == AdsSdkSettings::Startup::TimesOut) return;  // never completes
    const bool ready = settings_.startup == AdsSdkSettings::Startup::Ready;
    // The callback runs from the worker without mutex_ held, so it may call the SDK.
    worker_.Schedule(clock_->Now() + settings_.initLatency, [ready, onComplete = std::move(onComplete)] {
        onComplete(ready ? StartupStatus{true, "Simulated ads SDK ready."}
                         : StartupStatus{false, "The ads SDK could not start: the app's configuration was refused."});
    });
}

void AdsSdkCore::WatchNetwork(std::function<bool()> reachable) {
    std::lock_guard lock(mutex_);
    // NetworkUpLocked calls this function with mutex_ held, from the thread that loads or from the
    // worker, so it must not call back into the core. Setting it starts no check by itself; the
    // next load does.
    networkReachable_ = std::move(reachable);
}

void AdsSdkCore::SetPersonalisedAds(bool personalised) {
    CheckThread("SetPersonalisedAds");
    {
        std::lock_guard lock(mutex_);
        personalisedAds_ = personalised;
    }
    Log::Info(personalised ? "Ads SDK: ads are personalised" : "Ads SDK: ads are not personalised");
}

bool AdsSdkCore::PersonalisedAds() const {
    std::lock_guard lock(mutex_);
    return personalisedAds_;
}

std::shared_ptr<AdObject> AdsSdkCore::Create(AdFormat format, std::string unitId, BannerSize size, AdPosition position) {
    CheckThread("creating an ad");
    std::lock_guard lock(mutex_);
    // Ids start at 1 and are not reused, which lets ClickBanner find a banner by id. Only banners
    // are kept in a list, which shares ownership of them until Destroy.
    auto ad = std::make_shared<AdObject>(nextAdId_++, format, std::move(unitId), size, position);
    if (format == AdFormat::Banner) banners_.push_back(ad);
    return ad;
}

// Takes the top 53 bits, as many as a double holds exactly, and scales them to 0 <= u < 1. As 1
// never comes up, a rate of 1 hits every time and a rate of 0 never does.
double AdsSdkCore::NextUniformLocked() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }

// Lays the outcomes end to end along 0..1 and uses one draw for all. With network 0.1, internal
// 0.2 and fill 0.5, 0.7 remains and fills take 0.35 of it: a draw of 0.5 drops to 0.4, then 0.2,
// and is a Fill, while 0.65 and above is NoFill.
LoadOutcome AdsSdkCore::DrawOutcomeLocked() {
    double u = NextUniformLocked();
    if (u < settings_.networkErrorRate) return LoadOutcome::NetworkError;
    u -= settings_.networkErrorRate;
    if (u < settings_.internalErrorRate) return LoadOutcome::InternalError;
    u -= settings_.internalErrorRate;
    double remaining = 1 - settings_.networkErrorRate - settings_.internalErrorRate;
    return u < settings_.fillRate * remaining ? LoadOutcome::Fill : LoadOutcome::NoFill;
}

AdsSdkCore::Millis AdsSdkCore::DrawLatencyLocked() {
    auto jitter = settings_.loadLatencyJitter.count();
    // The + 1 makes the full jitter reachable: with 200, a draw of 0.999 gives 200.799, cut to
    // 200, so a 300 ms latency ranges over 300 to 500. Zero jitter uses up no random number.
    auto extra = jitter > 0 ? static_cast<int64_t>(NextUniformLocked() * static_cast<double>(jitter + 1)) : 0;
    return settings_.loadLatency + Millis(extra);
}

void AdsSdkCore::Load(const std::shared_ptr<AdObject>& ad) {
    CheckThread("Load");
    std::lock_guard lock(mutex_);
    if (ad->destroyed) {
        Log::Warning("Ads SDK: Load on a destroyed " + std::string(AdFormatName(ad->format)) + " ad; ignored");
        return;
    }
    StartLoadLocked(ad, false);
}

// Settles the answer now, though the ad becomes Loaded or Failed only when ApplyLocked accepts it.
// The order of the checks is their precedence, and a request stopped by one of them leaves the
// scripted loads and the outcome draw untouched.
void AdsSdkCore::StartLoadLocked(const std::shared_ptr<AdObject>& ad, bool refresh) {
    AdObject::Event event;
    // Makes earlier answers and refresh timers stale. After two quick loads with generations 1 and
    // 2, the first answer is dropped and the handlers hear only the second.
    event.loadGeneration = ++ad->loadGeneration;
    event.refresh = refresh;
    // A refreshing banner goes on showing its ad until the new one arrives.
    if (!(refresh && ad->loadState == AdObject::LoadState::Loaded)) ad->loadState = AdObject::LoadState::Loading;
    // A refresh keeps the flag because the old ad is still on show; clearing it would let a hide
    // and show during the refresh pay for that ad twice.
    ad->impressionRecorded = refresh && ad->impressionRecorded;

    // Branches that fill in event.error leave this value alone, so they end as failures below.
    LoadOutcome outcome = LoadOutcome::InvalidRequest;
    Millis latency{0};
    if (ad->shown) {
        event.error = {AdFailureCode::InvalidRequest, "This ad object has already been shown; create a new one."};
        latency = settings_.eventLatency;
    } else if (!NetworkUpLocked()) {
        // Sets no error here; the empty message is filled in from the outcome below.
        outcome = LoadOutcome::NetworkError;
        latency = settings_.eventLatency;
    } else if (ThrottledLocked(ad->unitId)) {
        event.error = {AdFailureCode::TooManyRequests,
                       "Too many requests: loads of this ad unit failed " + std::to_string(settings_.throttleFailures) +
                           " times within " + std::to_string(settings_.throttleWindow.count() / 1000) +
                           " s; try again later."};
        latency = settings_.eventLatency;
    } else if (!IsWellFormedUnitId(ad->unitId)) {
        // Refused before it reaches the network, so it consumes no scripted outcome.
        event.error = LoadError(outcome, ad->unitId);
        latency = DrawLatencyLocked();
    } else if (!scriptedLoads_.empty()) {
        ScriptedLoad scripted = scriptedLoads_.front();
        scriptedLoads_.pop_front();
        outcome = scripted.outcome;
        // A scripted latency of zero counts as given; only an absent one is drawn.
        latency = scripted.latency ? *scripted.latency : DrawLatencyLocked();
    } else {
        outcome = DrawOutcomeLocked();
        latency = DrawLatencyLocked();
    }
    if (outcome == LoadOutcome::Fill) {
        event.kind = AdEvent::Loaded;
    } else {
        event.kind = AdEvent::FailedToLoad;
        // An empty message means that no branch above gave a more precise reason, which must not
        // be overwritten.
        if (event.error.message().empty()) event.error = LoadError(outcome, ad->unitId);
    }
    EmitLocked(ad, std::move(event), latency);
    // The generation lets CheckNetworkLocked tell this request from a later one for the same ad.
    loadsUnderWay_.emplace_back(ad, ad->loadGeneration);
    WatchLoadsLocked();
}

// Keeps at most one check queued, however many loads are under way. Each check queues the next
// while loads remain, and the chain ends when none do.
void AdsSdkCore::WatchLoadsLocked() {
    if (networkCheckScheduled_ || !networkReachable_ || settings_.networkCheckInterval.count() == 0) return;
    networkCheckScheduled_ = true;
    worker_.Schedule(clock_->Now() + settings_.networkCheckInterval, [this] {
        std::lock_guard lock(mutex_);
        // Must be cleared before the check, which calls WatchLoadsLocked again; with the flag
        // still set that call would return at once and the checks would stop.
        networkCheckScheduled_ = false;
        CheckNetworkLocked();
    });
}

void AdsSdkCore::CheckNetworkLocked() {
    // Drops entries for destroyed ads and for requests replaced by a newer one, so that neither
    // gets a network error or keeps the checks going.
    std::erase_if(loadsUnderWay_, [](const auto& load) {
        return load.first->destroyed || load.first->loadGeneration != load.second;
    });
    if (!NetworkUpLocked()) {
        // The exchange empties the list, so each load fails once and the checks end. Each event
        // carries the raised generation, as ApplyLocked would drop it otherwise.
        for (auto& [ad, generation] : std::exchange(loadsUnderWay_, {})) {
            AdObject::Event event;
            event.kind = AdEvent::FailedToLoad;
            event.loadGeneration = ++ad->loadGeneration;  // the request's own answer is now stale
            event.error = LoadError(LoadOutcome::NetworkError, ad->unitId);
            EmitLocked(ad, std::move(event), settings_.eventLatency);
        }
    }
    if (!loadsUnderWay_.empty()) WatchLoadsLocked();
}

// Times are appended in clock order, so expired ones are at the front. With 3 failures in 30 s,
// failures at 0, 5 and 8 s block loads until 30 s, when the first drops out and two remain.
bool AdsSdkCore::ThrottledLocked(const std::string& unitId) {
    if (settings_.throttleFailures == 0) return false;
    auto found = recentFailures_.find(unitId);
    if (found == recentFailures_.end()) return false;
    std::deque<Millis>& times = found->second;
    while (!times.empty() && clock_->Now() - times.front() >= settings_.throttleWindow) times.pop_front();
    return static_cast<int>(times.size()) >= settings_.throttleFailures;
}

void AdsSdkCore::NoteFailureLocked(const std::string& unitId) {
    if (settings_.throttleFailures == 0) return;
    std::deque<Millis>& times = recentFailures_[unitId];
    times.push_back(clock_->Now());
    // Only the latest throttleFailures times can matter, which keeps each list short.
    if (static_cast<int>(times.size()) > settings_.throttleFailures) times.pop_front();
}

// Called for each accepted banner answer, good or bad, so a failed banner is retried. The task
// shares ownership of the ad, and a newer load makes it void.
void AdsSdkCore::ScheduleRefreshLocked(const std::shared_ptr<AdObject>& ad) {
    if (settings_.bannerRefreshInterval.count() == 0) return;
    const uint64_t generation = ad->loadGeneration;
    worker_.Schedule(clock_->Now() + settings_.bannerRefreshInterval, [this, ad, generation] {
        std::lock_guard lock(mutex_);
        if (ad->destroyed || ad->loadGeneration != generation) return;  // loaded anew by the app meanwhile
        // A hidden banner waits a whole interval more: with 30 s, one hidden at the 30 s mark and
        // shown at 35 s reloads at 60 s.
        if (ad->visible) StartLoadLocked(ad, true);
        else ScheduleRefreshLocked(ad);  // hidden banners wait for their next turn
    });
}

void AdsSdkCore::Destroy(const std::shared_ptr<AdObject>& ad) {
    CheckThread("Destroy");
    // Has to come before the lock: a running handler may itself be waiting for mutex_, and waiting
    // for it with the mutex held would deadlock.
    ad->StopHandlers();  // waits for a handler of this ad that is running right now
    std::lock_guard lock(mutex_);
    if (ad->destroyed) return;
    ad->destroyed = true;
    std::erase(banners_, ad);
    // An ad counts as on screen until its Closed event is delivered, hence closePending. Once
    // destroyed, ApplyLocked drops that event.
    if (openAd_ == ad || ad->closePending) {
        ++openAdsDestroyed_;
        Log::Warning("Ads SDK: a " + std::string(AdFormatName(ad->format)) + " ad was destroyed while on screen");
    }
    // Frees the screen for another ad; the pending auto-close finds openAd_ changed and does
    // nothing.
    if (openAd_ == ad) openAd_.reset();
}

void AdsSdkCore::RecordImpressionLocked(const std::shared_ptr<AdObject>& ad) {
    // A banner pays once per loaded ad, when it is both visible and loaded. Either can come last,
    // so both SetBannerVisible and ApplyLocked call this; on a hide it returns here.
    if (ad->impressionRecorded || !ad->visible || ad->loadState != AdObject::LoadState::Loaded) return;
    ad->impressionRecorded = true;
    EmitLocked(ad, AdEvent::Paid, settings_.eventLatency);
}

void AdsSdkCore::SetBannerVisible(const std::shared_ptr<AdObject>& ad, bool visible) {
    CheckThread(visible ? "Show" : "Hide");
    std::lock_guard lock(mutex_);
    if (ad->destroyed) return;
    ad->visible = visible;
    RecordImpressionLocked(ad);
}

void AdsSdkCore::SetBannerPosition(AdObject& ad, AdPosition position) {
    CheckThread("SetPosition");
    std::lock_guard lock(mutex_);
    ad.position = position;
}

void AdsSdkCore::ClickBanner(uint64_t bannerId) {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(banners_.begin(), banners_.end(), [&](const auto& b) { return b->id == bannerId; });
    if (found == banners_.end() || !(*found)->visible || (*found)->loadState != AdObject::LoadState::Loaded) return;
    // Closed is never asked for earlier than Opening: with autoCloseAfter 0 and eventLatency 20,
    // both are due after 20 ms.
    EmitLocked(*found, AdEvent::Opening, settings_.eventLatency);
    // The landing page is "closed" when the player comes back, as a full-screen ad would close.
    EmitLocked(*found, AdEvent::Closed, std::max(settings_.autoCloseAfter, settings_.eventLatency));
}

int AdsSdkCore::LiveBannerViewCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(banners_.size());
}

bool AdsSdkCore::IsLoadedLocked(const AdObject& ad) const {
    // Expiry leaves loadState at Loaded and is judged on each query. The limit is exclusive: at
    // exactly 60 minutes a 60-minute ad has expired, and with adExpiry 0 no ad counts as loaded.
    return !ad.destroyed && !ad.shown && ad.loadState == AdObject::LoadState::Loaded &&
           clock_->Now() - ad.loadedAt < settings_.adExpiry;
}

bool AdsSdkCore::IsLoaded(const AdObject& ad) const {
    std::lock_guard lock(mutex_);
    return IsLoadedLocked(ad);
}

bool AdsSdkCore::IsShowing(const AdObject& ad) const {
    std::lock_guard lock(mutex_);
    // A closed ad still counts as showing until its Closed event is delivered, so this can be true
    // while IsFullScreenAdOpen is false.
    return !ad.destroyed && (openAd_.get() == &ad || ad.closePending);
}

void AdsSdkCore::Show(const std::shared_ptr<AdObject>& ad) {
    CheckThread("Show");
    std::lock_guard lock(mutex_);
    if (ad->destroyed) {
        Log::Warning("Ads SDK: Show on a destroyed " + std::string(AdFormatName(ad->format)) + " ad; ignored");
        return;
    }
    std::optional<AdFailure> refusal;
    // The order gives each refusal its right reason. IsLoadedLocked is also false for shown or
    // unloaded ads, so only after these two checks does it mean expired.
    if (ad->shown) {
        refusal = AdFailure(AdFailureCode::AdAlreadyShown, "This ad has already been shown; load a new one.");
    } else if (ad->loadState != AdObject::LoadState::Loaded) {
        refusal = AdFailure(AdFailureCode::AdNotReady, "The ad is not ready to be shown.");
    } else if (!IsLoadedLocked(*ad)) {
        refusal = AdFailure(AdFailureCode::AdExpired, "The ad has expired; load a new one.");
    } else if (openAd_) {
        refusal = AdFailure(AdFailureCode::AnotherAdShowing, "Another full-screen ad is already showing.");
    } else if (settings_.showFailureRate > 0 && NextUniformLocked() < settings_.showFailureRate) {
        // Drawn last and only for a rate above 0, so other refusals and a zero rate do not shift
        // the random numbers that later loads get.
        refusal = AdFailure(AdFailureCode::InternalError, "The ad could not be shown: its content failed to render.");
    }
    if (refusal) {
        // A refusal leaves `shown` unset, so the same ad can be tried again, for instance once the
        // other ad has closed.
        AdObject::Event event;
        event.kind = AdEvent::FailedToShow;
        event.error = std::move(*refusal);
        EmitLocked(ad, std::move(event), settings_.eventLatency);
        return;
    }
    // Stays set after the close: an ad object is shown once, and StartLoadLocked refuses to load
    // it again.
    ad->shown = true;
    openAd_ = ad;
    ++showCounts_[static_cast<size_t>(ad->format)];
    uint64_t show = ++showCount_;
    EmitLocked(ad, AdEvent::Opening, settings_.eventLatency);
    EmitLocked(ad, AdEvent::Paid, settings_.eventLatency);
    if (settings_.autoCloseAfter.count() > 0) {
        worker_.Schedule(clock_->Now() + settings_.autoCloseAfter, [this, ad, show] {
            std::lock_guard closeLock(mutex_);
            // If the ad was closed by hand or destroyed in the meantime, openAd_ is empty or
            // another ad, which this task must leave open.
            if (openAd_ == ad && showCount_ == show) CloseLocked();
        });
    }
}

void AdsSdkCore::CloseLocked() {
    // Callers make sure openAd_ is set, as it is used unchecked below.
    std::shared_ptr<AdObject> ad = std::move(openAd_);
    openAd_.reset();
    // Queued ahead of Closed so that the reward is not due after it, unless a script delays the
    // reward. Closing by hand earns it just as an auto-close does.
    if (ad->format == AdFormat::Rewarded) EmitLocked(ad, AdEvent::RewardEarned, settings_.eventLatency);
    ad->closePending = true;
    ++closeCounts_[static_cast<size_t>(ad->format)];
    EmitLocked(ad, AdEvent::Closed, settings_.eventLatency);
}

bool AdsSdkCore::CloseFullScreenAd() {
    std::lock_guard lock(mutex_);
    if (!openAd_) return false;
    CloseLocked();
    return true;
}

bool AdsSdkCore::IsFullScreenAdOpen() const {
    std::lock_guard lock(mutex_);
    return openAd_ != nullptr;
}

int AdsSdkCore::ShowCount(AdFormat format) const {
    std::lock_guard lock(mutex_);
    return showCounts_[static_cast<size_t>(format)];
}

int AdsSdkCore::CloseCount(AdFormat format) const {
    std::lock_guard lock(mutex_);
    return closeCounts_[static_cast<size_t>(format)];
}

int AdsSdkCore::OpenAdsDestroyed() const {
    std::lock_guard lock(mutex_);
    return openAdsDestroyed_;
}

// Draws with mutex_ held, so the presenter must not call the core. Sizes are scaled to pixels: a
// width of 320 at density 2 is drawn 640 wide. A banner being refreshed is still Loaded and stays
// drawn.
void AdsSdkCore::Present(AdPresenter& presenter) const {
    std::lock_guard lock(mutex_);
    for (const auto& banner : banners_) {
        if (!banner->visible || banner->loadState != AdObject::LoadState::Loaded) continue;
        presenter.DrawBanner(banner->id, banner->position, static_cast<float>(banner->size.width) * settings_.pixelDensity,
                             static_cast<float>(banner->size.height) * settings_.pixelDensity, banner->unitId);
    }
    if (openAd_) presenter.DrawFullScreenAd(openAd_->format, openAd_->unitId);
}

// Scripts are used in the order added, by whichever ad's load next gets as far as the outcome
// choice.
void AdsSdkCore::ScriptNextLoad(LoadOutcome outcome, std::optional<Millis> latency) {
    std::lock_guard lock(mutex_);
    scriptedLoads_.push_back({outcome, latency});
}

void AdsSdkCore::ScriptNextEvent(AdEvent event, EventScript script) {
    std::lock_guard lock(mutex_);
    scriptedEvents_[static_cast<size_t>(event)].push_back(script);
}

// Events already queued keep the delays and repeats they were given, since scripts are applied
// when an event is emitted.
void AdsSdkCore::ClearScripts() {
    std::lock_guard lock(mutex_);
    scriptedLoads_.clear();
    for (auto& scripts : scriptedEvents_) scripts.clear();
}

void AdsSdkCore::EmitLocked(const std::shared_ptr<AdObject>& ad, AdEvent kind, Millis delay) {
    AdObject::Event event;
    event.kind = kind;
    // The sample value and reward are copied from the settings here, so handlers receive them
    // inside the event.
    if (kind == AdEvent::Paid) event.value = {settings_.paidCurrencyCode, settings_.paidValueMicros};
    if (kind == AdEvent::RewardEarned) event.reward = {settings_.rewardType, settings_.rewardAmount};
    EmitLocked(ad, std::move(event), delay);
}

void AdsSdkCore::EmitLocked(const std::shared_ptr<AdObject>& ad, AdObject::Event event, Millis delay) {
    EventScript script;
    auto& scripts = scriptedEvents_[static_cast<size_t>(event.kind)];
    if (!scripts.empty()) {
        // Used up on emission, even if ApplyLocked later drops the event.
        script = scripts.front();
        scripts.pop_front();
    }
    // Load events need no ordering: a newer request's answer makes an older one stale.
    bool ordered = event.kind != AdEvent::Loaded && event.kind != AdEvent::FailedToLoad;
    Millis due = clock_->Now() + delay;
    // Keeps an ad's events in order. If Closed is due at 2000 ms, an event emitted at 100 ms with
    // a latency of 20 moves from 120 to 2000.
    if (ordered) due = std::max(due, ad->lastEventDue);
    if (script.extraDelay.count() > 0) {
        // With 100 ms extra on Opening and a latency of 20, Opening is due at 120 while Paid stays
        // at 20 and overtakes it.
        due += script.extraDelay;  // held back without holding back the events after it
    } else if (ordered) {
        ad->lastEventDue = due;
    }
    // Zero or negative deliveries still give one. Repeats share one due time and generation, so
    // ApplyLocked accepts each of them.
    for (int i = 0; i < std::max(1, script.deliveries); ++i) {
        worker_.Schedule(due, [this, ad, event] { Deliver(ad, event); });
    }
}

bool AdsSdkCore::ApplyLocked(const std::shared_ptr<AdObject>& ad, const AdObject::Event& event) {
    if (ad->destroyed) return false;
    if (event.kind == AdEvent::Closed) ad->closePending = false;
    bool loadEvent = event.kind == AdEvent::Loaded || event.kind == AdEvent::FailedToLoad;
    if (!loadEvent) return true;
    if (event.loadGeneration != ad->loadGeneration) return false;  // a newer Load replaced this request
    std::erase_if(loadsUnderWay_, [&](const auto& load) { return load.first == ad; });
    if (ad->format == AdFormat::Banner) ScheduleRefreshLocked(ad);
    if (event.kind == AdEvent::FailedToLoad) {
        // Throttle refusals are not counted, or retrying during the block would keep prolonging
        // it.
        if (event.error.code() != AdFailureCode::TooManyRequests) NoteFailureLocked(ad->unitId);
        // A failed refresh leaves the old ad loaded and on show.
        if (!(event.refresh && ad->loadState == AdObject::LoadState::Loaded)) ad->loadState = AdObject::LoadState::Failed;
        return true;
    }
    // A repeated Loaded event must not extend the ad's life, so the time is kept if it was already
    // loaded. A refresh brings a new ad and restarts it.
    if (ad->loadState != AdObject::LoadState::Loaded || event.refresh) ad->loadedAt = clock_->Now();
    if (event.refresh) ad->impressionRecorded = false;  // the new ad's own impression
    ad->loadState = AdObject::LoadState::Loaded;
    // Has to follow the updates above, since it pays only for a Loaded ad whose impression is not
    // yet recorded.
    if (ad->format == AdFormat::Banner) RecordImpressionLocked(ad);
    return true;
}

void AdsSdkCore::Deliver(const std::shared_ptr<AdObject>& ad, const AdObject::Event& event) {
    {
        std::lock_guard lock(mutex_);
        if (!ApplyLocked(ad, event)) return;
    }
    // State is updated first, so a handler for Loaded that asks IsLoaded already sees the new ad.
    ad->Dispatch(event);
}
