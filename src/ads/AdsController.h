// The game's only gateway to the mobile ads SDK: one controller for the whole run, created from
// the "AdsController" template on first use and kept across scene loads. It decides once whether
// this device may show ads, starts the SDK, owns the five ad slots (banner, native banner, two
// interstitials, rewarded video), the loading overlay shown around full-screen ads, the banner
// backgrounds drawn in the GUI pass, and the switch to the game's own cross-promotion objects.
//
// Threads. The SDK calls its handlers on its worker thread. Here every handler does one thing on
// that thread: it queues the rest of its work on the SDK's main-thread executor, which the engine
// drains at the start of the next frame. The queued action then does, on the main thread and in
// the handler's order, what the handler is for: the status message, the banner size read into
// height/width, the event list, the re-request after a close. So game state, scene objects, the
// size fields and every listener are touched on the main thread only, and the events of one ad
// keep their order (the queue is first in, first out). The re-request after a close runs inside
// that action, which is already the frame after the event; the not-ready paths of the show and
// readiness calls queue their request, which then runs during the next frame. The one thing done
// on the worker is the first "Initialization complete." line of the start-up callback. Queued
// actions hold the controller by Ref, so an action for a controller that is gone does nothing.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/data/EventList.h"
#include "platform/sdk/ads/AdsSdk.h"
#include "platform/sdk/ads/AdsSdkTypes.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/InterstitialAd.h"
#include "platform/sdk/ads/MainThreadExecutor.h"
#include "platform/sdk/ads/RewardedAd.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Texture.h"

template <class T>
class TypeBuilder;
class OsServices;

class AdsController : public Component {
public:
    // The names scene data passes to ShowWatchVideoAD: the ads SDK's own network, and the engine
    // maker's network, which this game does not serve.
    static constexpr const char* kPrimaryNetworkName = "AdMob";
    static constexpr const char* kSecondaryNetworkName = "UnityAds";

    static inline Ref<AdsController> _instance;

    bool TestAD = false;
    std::string BannerID;
    std::string NativeBannerID;
    std::string Interstitial1ID;
    std::string Interstitial2ID;
    std::string RewardedVideoID;
    AdPosition _BannerPostions = AdPosition::Top;
    AdPosition _NativeBannerPostions = AdPosition::Top;
    Ref<SceneObject> _CPBannerAd;
    Ref<SceneObject> _CPNativeAd;
    Ref<SceneObject> _LoadingScreen;  // its first child carries the Text label
    std::unique_ptr<BannerView> bannerView;
    std::unique_ptr<BannerView> bannerViewNative;
    std::unique_ptr<InterstitialAd> interstitial1;
    std::unique_ptr<InterstitialAd> interstitial2;
    std::unique_ptr<RewardedAd> rewardedAd;
    EventList OnAdLoadedEvent;
    EventList OnAdFailedToLoadEvent;
    EventList OnAdOpeningEvent;
    EventList OnAdFailedToShowEvent;
    EventList OnUserEarnedRewardEvent;
    EventList OnAdClosedEvent;
    std::string _API_Level;  // decimal text, e.g. "27"
    std::vector<std::string> ExculdeDevicesList;
    std::string DeviceModel;
    bool DeviceInculdeExculde_Flag = true;  // this device may show ads
    bool isAdsSdkInitialized = false;
    const Wait adRequestDealy = WaitGame(0.3);  // one wait object for every step of the start-up requests
    std::shared_ptr<Texture> tex;
    bool showBannerAdBG = false;
    bool showNativeAdBG = false;
    float height = 0, width = 0;
    float Native_height = 0, Native_width = 0;
    float heightPadding = 15;
    float widthPadding = 30;

    static void Describe(TypeBuilder<AdsController>& type);

    // The one controller: the registered one, else one found in the loaded scenes, else one made
    // from the template. nullptr, with the error logged, when the template cannot be made.
    static AdsController* Instance();
    static void OutputMessage(std::string message) { outputMessage = std::move(message); }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnGuiPass() override;
    // Where the banner's and the native banner's backgrounds are drawn now (screen pixels, origin
    // top-left); empty while not drawn.
    std::optional<Rect> BannerBackground() const;
    std::optional<Rect> NativeBackground() const;

    // True from the show of an interstitial or rewarded ad until its close (or its failure to show)
    // reaches the main thread. The game's own pause-on-background asks this, so that leaving the
    // app for our own ad does not pause the game.
    bool IsFullScreenAdOpen() const { return openShows_ > 0; }

    void Initialize() {}
    // The Android API level, read through the Java bridge; a bridge failure reaches the caller.
    static int getSDKInt();
    bool IsAdsRemove();
    bool IsInternetAvailable();
    Sequence InitializeFullScreenAds();

    void ShowBanner();
    void HideBanner();
    void SetBannerPosition(AdPosition position);
    void SetNativeBannerPosition(AdPosition position);
    void ShowBannerNative();
    void HideBannerNative();
    void ShowBannerCp(bool active);
    void ShowCPNative(bool active);

    void ShowInterstitial1();
    void ShowInterstitial2();
    void ShowRewaredVideo();
    bool IsRewaredVideo();  // requests one when the slot is empty
    bool isRewaredVideo();  // no side effects
    void ShowWatchVideoAD(const std::string& network);
    void WatchVideoFunc(const EventList& listeners);
    Sequence ShowRewardsVideo(EventList listeners);
    void ActiveUnActiveLoadingScreen(bool active);

private:
    friend void ResetAdsState();
    using BannerSlot = std::unique_ptr<BannerView> AdsController::*;
    using InterstitialSlot = std::unique_ptr<InterstitialAd> AdsController::*;
    using SlotRequest = void (AdsController::*)();
    struct BannerSlotTexts;

    enum Slot { kBanner, kNativeBanner, kInterstitial1, kInterstitial2, kRewarded, kSlotCount };
    enum class SlotLoad { Empty, Loading, Loaded, Failed };
    // The slot's current ad, as its own requests and events tell.
    struct SlotState {
        uint64_t adId = 0;
        SlotLoad load = SlotLoad::Empty;
    };
    // One full-screen ad's single show. Its events count once, however often the SDK repeats
    // them; the reward listeners are those in OnUserEarnedRewardEvent when it was shown.
    struct FullScreenShow {
        bool shown = false;     // Show was called
        bool opened = false;    // its opening event arrived: the game is muted for it
        bool finished = false;  // closed, or failed to show
        bool rewardPaid = false;
        EventList rewardListeners;
    };
    using ShowRef = std::shared_ptr<FullScreenShow>;

    // A replaced rewarded ad is not destroyed: it may still be open or loading, and its reward and
    // closed events must still arrive. The last few are kept; older ones are long finished.
    static constexpr size_t kReplacedRewardedAdsKept = 4;

    static inline std::string outputMessage;  // written through OutputMessage; nothing reads it

    static OsServices& Os();
    bool CheckExculdeDeviceModel();
    void SetUpTestIDs();
    // The SDK's completion callback, on its worker thread: nothing of the controller is touched
    // there; the rest is handed to the main thread.
    static void HandleInitCompleteAction(const StartupStatus& status, MainThreadExecutor& executor,
                                         Ref<AdsController> controller);
    void PrintStatus(const std::string& message);
    LoadOptions request() { return LoadOptions{}; }
    bool RequestGatesPass();
    bool ShowGatesPass();

    void RequestBanner();
    void RequestBannerNative();
    void RequestBannerView(Slot index, BannerSlot slot, const std::string& unitId, BannerSize size,
                           AdPosition position, const BannerSlotTexts& texts);
    void GetBannerHeightWidth();
    void GetNativeHeightWidth();

    void RequestInterstitial1();
    void RequestInterstitial2();
    // `requestAgain` is the slot's own request, run when the ad's close reaches the main thread.
    void RequestInterstitial(Slot index, InterstitialSlot slot, const std::string& unitId, SlotRequest requestAgain);
    void ShowInterstitial(Slot index, InterstitialSlot slot, SlotRequest requestSlot);
    void RequestRewardBasedVideo();
    Sequence WatchVideo(std::string network);

    // An SDK handler that queues `action` for the main thread, to run on this controller.
    template <class... Args, class Action>
    std::function<void(const Args&...)> OnMainThread(Action action);
    // Queues a request of a slot for the next frame.
    void QueueRequest(SlotRequest requestSlot);
    // Retires the current rewarded ad, keeping the last few replaced ones and every open one alive.
    void ReplaceRewardedAd(std::unique_ptr<RewardedAd> next, ShowRef nextShow);

    // Slot bookkeeping, on the main thread; events of an ad that is no longer the slot's are ignored.
    void BeginLoad(Slot slot, uint64_t adId);
    void NoteLoadAnswer(Slot slot, uint64_t adId, const AdFailure* failure);
    // A show has started / its opening arrived / it is over (closed or failed to show); false when
    // the event repeats one already counted.
    void BeginShow(FullScreenShow& show);
    bool NoteOpened(FullScreenShow& show);
    bool FinishShow(FullScreenShow& show, bool failedToShow = false);
    static bool IsOpenShow(const FullScreenShow& show) { return show.shown && !show.finished; }
    bool IsOpen(const ShowRef& show) const { return show && IsOpenShow(*show); }
    // The rewarded slot holds nothing to show and no load is under way (empty, failed or expired).
    bool RewardedSlotNeedsRequest() const;
    // Back online after requests were held back or failed for the network: each empty or failed
    // slot is requested once, and the banners keep the visibility the screens asked for.
    void RequestSlotsLeftEmpty();

    AdsSdk* sdk_ = nullptr;
    MainThreadExecutor* executor_ = nullptr;
    std::array<SlotState, kSlotCount> slots_{};
    std::array<ShowRef, kSlotCount> shows_{};  // the full-screen slots' current ads
    std::vector<std::pair<std::unique_ptr<RewardedAd>, ShowRef>> replacedRewardedAds_;
    int openShows_ = 0;
    int mutedShows_ = 0;
    float volumeBeforeAds_ = 1;
    bool nativeOnScreen_ = false;     // a screen asked for the native banner and has not left
    bool retryWhenOnline_ = false;    // a request was held back, or a load failed, for the network
    bool wasOnline_ = true;
};
