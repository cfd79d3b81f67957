/*
 * Runs the game's ads: two banner slots, two interstitial slots and a rewarded slot, with
 * cross-promotion objects standing in for the banners. OnCreate claims the singleton, OnFirstFrame
 * settles the identifiers and the device exclusion and starts the SDK, and the first requests
 * follow once its answer has passed through the executor. SDK events take the same route through
 * OnMainThread before they touch the controller. slots_ remembers the latest load of each slot by
 * ad id and shows_ the progress of each full-screen ad; OnFrame uses both to refill empty slots
 * when the connection returns.
 */
#include "ads/AdsController.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/loader/SceneLoader.h"
#include "ads/AdsDeployment.h"
#include "platform/audio/AudioSource.h"
#include "platform/os/OsServices.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/Placement.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "state/Preferences.h"
#include "state/Progress.h"

namespace {
// Held as text because _API_Level is text and the two are compared as strings.
constexpr const char* kApiLevelExcluded = "27";
constexpr int kLowMemoryMb = 600;

// Numbers in their shortest round-trip text form: 50 for 50.0f, 2.5 for 2.5.
template <class Number>
std::string NumberText(Number value) {
    // The shortest form of a double takes at most 24 characters, so 32 leave room. to_chars writes
    // no terminating zero, which is why the string is built from the begin and end pointers.
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

std::string PaidText(const char* what, const PaidAmount& value) {
    return std::string(what) + " (currency: " + value.currencyCode + ", value: " + std::to_string(value.value);
}

// Where the background of a banner w x h pixels at `position` goes; none for the centre or an
// unknown position.
std::optional<Rect> BackgroundRect(AdPosition position, float w, float h, float padW, float padH, int screenW,
                                   int screenH) {
    // The padding is added once to the size, not once per side, and the offsets below take it into
    // account. On a 1280 x 800 screen a 320 x 50 banner with padding 20 x 10 gives a 340 x 60
    // rectangle: centredX is 640 - 160 - 10 = 470, rightX is 940 and bottomY is 740, so the
    // rectangle ends exactly at the screen edge.
    const float rectW = w + padW, rectH = h + padH;
    const float centredX = static_cast<float>(screenW / 2) - w / 2 - padW / 2;
    const float rightX = static_cast<float>(screenW) - w - padW;
    const float bottomY = static_cast<float>(screenH) - h - padH;
    switch (position) {
        case AdPosition::Top: return Rect{centredX, 0, rectW, rectH};
        case AdPosition::Bottom: return Rect{centredX, bottomY, rectW, rectH};
        case AdPosition::TopLeft: return Rect{0, 0, rectW, rectH};
        case AdPosition::TopRight: return Rect{rightX, 0, rectW, rectH};
        case AdPosition::BottomLeft: return Rect{0, bottomY, rectW, rectH};
        case AdPosition::BottomRight: return Rect{rightX, bottomY, rectW, rectH};
        case AdPosition::Center: break;
    }
    // Reached for Center through the break, and for a value outside the enumeration, which no case
    // catches.
    return std::nullopt;
}
// A cross-promotion object stands where the ad it replaces would: its Placement takes the anchor
// of the ad position.
void PlaceAt(const Ref<SceneObject>& object, AdPosition position) {
    // A null object and an object without a Placement are both left alone, so callers need not
    // check first.
    Placement* placement = object ? object->FindComponent<Placement>() : nullptr;
    if (!placement) return;
    switch (position) {
        case AdPosition::Top: placement->anchor = Anchor::Top; break;
        case AdPosition::Bottom: placement->anchor = Anchor::Bottom; break;
        case AdPosition::TopLeft: placement->anchor = Anchor::TopLeft; break;
        case AdPosition::TopRight: placement->anchor = Anchor::TopRight; break;
        case AdPosition::BottomLeft: placement->anchor = Anchor::BottomLeft; break;
        case AdPosition::BottomRight: placement->anchor = Anchor::BottomRight; break;
        case AdPosition::Center: placement->anchor = Anchor::Centre; break;
    }
    // The offsets are cleared so that the object sits on its new anchor; offsets meant for the old
    // anchor would shift it.
    placement->x = placement->y = 0;
}
}  // namespace

// The status texts of one banner slot and how it reads its loaded size.
struct AdsController::BannerSlotTexts {
    // The event handlers keep a pointer to this struct, so each instance must outlive the views.
    // The two request methods make theirs static for that reason.
    const char* loaded;
    const char* failedToLoad;
    const char* opening;
    const char* closed;
    void (AdsController::*readSize)();
};

void AdsController::Describe(TypeBuilder<AdsController>& type) {
    // The strings are the names by which members are looked up, and they need not follow a rename
    // of the C++ member. IsRewaredVideo and isRewaredVideo differ only in case but are separate
    // operations: the first may queue a request, the second only looks.
    type.Field("TestAD", &AdsController::TestAD)
        .Field("BannerID", &AdsController::BannerID)
        .Field("NativeBannerID", &AdsController::NativeBannerID)
        .Field("Interstitial1ID", &AdsController::Interstitial1ID)
        .Field("Interstitial2ID", &AdsController::Interstitial2ID)
        .Field("RewardedVideoID", &AdsController::RewardedVideoID)
        .Field("_BannerPostions", &AdsController::_BannerPostions)
        .Field("_NativeBannerPostions", &AdsController::_NativeBannerPostions)
        .Field("_CPBannerAd", &AdsController::_CPBannerAd)
        .Field("_CPNativeAd", &AdsController::_CPNativeAd)
        .Field("_LoadingScreen", &AdsController::_LoadingScreen)
        .Field("OnAdLoadedEvent", &AdsController::OnAdLoadedEvent)
        .Field("OnAdFailedToLoadEvent", &AdsController::OnAdFailedToLoadEvent)
        .Field("OnAdOpeningEvent", &AdsController::OnAdOpeningEvent)
        .Field("OnAdFailedToShowEvent", &AdsController::OnAdFailedToShowEvent)
        .Field("OnUserEarnedRewardEvent", &AdsController::OnUserEarnedRewardEvent)
        .Field("OnAdClosedEvent", &AdsController::OnAdClosedEvent)
        .Field("_API_Level", &AdsController::_API_Level)
        .Field("ExculdeDevicesList", &AdsController::ExculdeDevicesList)
        .Field("tex", &AdsController::tex)
        .Field("heightPadding", &AdsController::heightPadding)
        .Field("widthPadding", &AdsController::widthPadding)
        .Operation("Initialize", &AdsController::Initialize)
        .Operation("ShowBanner", &AdsController::ShowBanner)
        .Operation("HideBanner", &AdsController::HideBanner)
        .Operation("ShowBannerNative", &AdsController::ShowBannerNative)
        .Operation("HideBannerNative", &AdsController::HideBannerNative)
        .Operation("ShowInterstitial1", &AdsController::ShowInterstitial1)
        .Operation("ShowInterstitial2", &AdsController::ShowInterstitial2)
        .Operation("ShowRewaredVideo", &AdsController::ShowRewaredVideo)
        .Operation("ShowWatchVideoAD", &AdsController::ShowWatchVideoAD)
        .Operation("SetBannerPosition", &AdsController::SetBannerPosition)
        .Operation("SetNativeBannerPosition", &AdsController::SetNativeBannerPosition)
        .Operation("ShowBannerCp", &AdsController::ShowBannerCp)
        .Operation("ShowCPNative", &AdsController::ShowCPNative)
        .Operation("ActiveUnActiveLoadingScreen", &AdsController::ActiveUnActiveLoadingScreen)
        .Operation("WatchVideoFunc", &AdsController::WatchVideoFunc)
        .Operation("IsRewaredVideo", &AdsController::IsRewaredVideo)
        .Operation("isRewaredVideo", &AdsController::isRewaredVideo)
        // Timed sequences: bound from a button or event list, they start on the controller.
        .Operation("ShowRewardsVideo", &AdsController::ShowRewardsVideo)
        .Operation("InitializeFullScreenAds", &AdsController::InitializeFullScreenAds);
}

// ---- the singleton ----

AdsController* AdsController::Instance() {
    // Tries the remembered controller, then one already in the engine, then a newly spawned one.
    // Returns null when no engine is running or the spawn gives no usable controller, so callers
    // must check.
    if (_instance) return _instance.get();
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    if (AdsController* found = engine->FindFirstOfType<AdsController>()) {
        _instance = found;
        return found;
    }
    SceneObject* created = engine->Spawn("AdsController");  // its creation registers it
    if (!created) return nullptr;
    AdsController* controller = created->FindComponent<AdsController>();
    if (!controller) {
        Log::Error("The AdsController template has no AdsController component");
        // The useless object is removed again, so repeated calls do not pile up copies of it.
        engine->Destroy(*created);
        return nullptr;
    }
    _instance = controller;
    return controller;
}

void AdsController::OnCreate() {
    // The first controller wins. A duplicate returns before it can replace _instance, be kept
    // across loads or take over the scene-switch hook.
    if (_instance && _instance.get() != this) {
        engine().Destroy(sceneObject());
        return;
    }
    _instance = this;
    engine().KeepAcrossLoads(sceneObject());
    // The hook captures nothing and reads _instance when the switch happens, so it never holds a
    // pointer to a particular controller. HideBannerNative also takes the cross-promotion objects
    // down and brings the plain banner back, so a new scene starts without the large banner.
    SceneLoader::beforeSwitch = [] {
        if (_instance) _instance->HideBannerNative();
    };
}

void AdsController::OnFirstFrame() {
    // A later copy destroys itself at creation, but it is still there for this frame's start pass:
    // it must not start the SDK a second time.
    if (_instance.get() != this) return;
    // A deployment that states a test mode overrides the TestAD field; one that leaves it unset
    // keeps the field's value.
    if (const AdsDeployment* deployment = engine().service<AdsDeployment>(); deployment && deployment->testMode)
        TestAD = *deployment->testMode;
    // In test mode the API level is not read from the device, so the exclusion check below works
    // with whatever _API_Level already holds.
    if (TestAD) {
        SetUpTestIDs();
    } else {
        _API_Level = std::to_string(getSDKInt());
    }
    DeviceModel = Os().deviceModel();
    // The flag is true when the device may show ads. The check reads DeviceModel and _API_Level,
    // so both must be set before this line.
    DeviceInculdeExculde_Flag = !CheckExculdeDeviceModel();
    if (!DeviceInculdeExculde_Flag)
        Log::Info("This device shows no ads: " + DeviceModel + ", API level " + _API_Level);
    // Gives the ads switch a stored value on the first run. 0 means ads are on; a value that
    // exists already is not touched.
    if (!Preferences::HasKey(Progress::kAdsSwitchKey)) Preferences::SetInt(Progress::kAdsSwitchKey, 0);

    sdk_ = engine().service<AdsSdk>();
    if (!sdk_) {
        Log::Error("No mobile ads SDK: no ads in this run");
        return;
    }
    // Set before the SDK starts, because OnMainThread and QueueRequest use it without a null
    // check. Their callers run only after isAdsSdkInitialized is set, which cannot happen before
    // this point.
    executor_ = &sdk_->executor();
    // The callback holds the executor and a reference to the controller rather than a bare this,
    // because the answer may come after the controller is gone.
    sdk_->Initialize([executor = executor_, self = Ref<AdsController>(this)](const StartupStatus& status) {
        HandleInitCompleteAction(status, *executor, self);
    });
}

void AdsController::HandleInitCompleteAction(const StartupStatus& status, MainThreadExecutor& executor,
                                             Ref<AdsController> controller) {
    // A failed start leaves every gate closed: the game goes on with its cross-promotion only.
    if (!status.ready) {
        Log::Warning("The mobile ads SDK did not start: " + status.description + " No ads in this run.");
        return;
    }
    Log::Info("Initialization complete.");
    // The controller is looked up and changed only inside the queued task. isAdsSdkInitialized
    // must be set before the sequence starts, since every request in it is refused while the flag
    // is false.
    executor.Enqueue([controller] {
        AdsController* self = controller.get();
        if (!self) return;
        Log::Info("Initialization complete.");
        self->isAdsSdkInitialized = true;
        self->StartSequence(self->InitializeFullScreenAds());
    });
}

// The sample identifiers are the SDK's own settings; without an SDK there are no ads to identify.
void AdsController::SetUpTestIDs() {
    // Looks the SDK up itself because OnFirstFrame calls this before it fills sdk_. Both banner
    // slots share one sample identifier, and so do both interstitial slots.
    AdsSdk* ads = engine().service<AdsSdk>();
    if (!ads) return;
    BannerID = NativeBannerID = ads->settings().testBannerUnitId;
    Interstitial1ID = Interstitial2ID = ads->settings().testInterstitialUnitId;
    RewardedVideoID = ads->settings().testRewardedUnitId;
}

// ---- device and platform ----

OsServices& AdsController::Os() {
    // Throws instead of returning null, so the callers below dereference the result directly.
    // IsInternetAvailable goes through here, which makes the OS services a requirement of each
    // OnFrame.
    Engine* engine = Engine::Current();
    OsServices* os = engine ? engine->service<OsServices>() : nullptr;
    if (!os) throw std::runtime_error("No OS services: cannot read the device");
    return *os;
}

int AdsController::getSDKInt() {
    std::unique_ptr<JavaClass> version = Os().javaBridge().OpenClass(kAndroidBuildVersionClass);
    return version->GetStaticIntField(kAndroidSdkIntField);  // the handle is released also on a throw
}

bool AdsController::CheckExculdeDeviceModel() {
    // Both rules apply only at API level "27": a model that matches the list exactly, or less than
    // 600 MB of memory. At "27" an unlisted device with 512 MB is excluded; at "28" the same
    // device is not.
    for (const std::string& model : ExculdeDevicesList)
        if (DeviceModel == model && _API_Level == kApiLevelExcluded) return true;
    return _API_Level == kApiLevelExcluded && Os().systemMemorySizeMb() < kLowMemoryMb;
}

// Everything except NotReachable counts as online. This tells whether a network is there, not
// whether an ad server answers, so a load can still fail with a network error.
bool AdsController::IsInternetAvailable() { return Os().internetReachability() != NetworkReachability::NotReachable; }

bool AdsController::IsAdsRemove() { return Preferences::GetInt(Progress::kAdsSwitchKey) != 0; }

void AdsController::PrintStatus(const std::string& message) { Log::Info(message); }

bool AdsController::RequestGatesPass() {
    // Gate for loading. The ads switch is not consulted, so ads are loaded even when it is off,
    // and the show methods decide what the player sees. Being offline is the one refusal that is
    // remembered, because OnFrame can act on it later.
    if (!isAdsSdkInitialized || !DeviceInculdeExculde_Flag) return false;
    if (IsInternetAvailable()) return true;
    retryWhenOnline_ = true;
    return false;
}

bool AdsController::ShowGatesPass() {
    // Gate for showing. It adds the ads switch to the loading conditions and, unlike
    // RequestGatesPass, leaves no note for a retry when offline.
    return isAdsSdkInitialized && !IsAdsRemove() && DeviceInculdeExculde_Flag && IsInternetAvailable();
}

// ---- handing SDK events to the main thread ----

template <class... Args, class Action>
std::function<void(const Args&...)> AdsController::OnMainThread(Action action) {
    // Wraps an action as an SDK callback that only queues it. The arguments are copied into the
    // task, because the references the SDK passes need not live until the queue runs. If the
    // controller is gone by then, the action is dropped.
    return [executor = executor_, self = Ref<AdsController>(this), action](const Args&... args) {
        executor->Enqueue([self, action, args...] {
            if (AdsController* controller = self.get()) action(*controller, args...);
        });
    };
}

void AdsController::QueueRequest(SlotRequest requestSlot) {
    // The request runs from the queue, not inside the caller, and checks its own gates at that
    // time. Conditions that held when it was queued may have changed.
    executor_->Enqueue([self = Ref<AdsController>(this), requestSlot] {
        if (AdsController* controller = self.get()) (controller->*requestSlot)();
    });
}

// ---- start-up requests ----

Sequence AdsController::InitializeFullScreenAds() {
    // The requests are spread out with one delay before each, so the SDK does not get five loads
    // at once. Each checks the gates for itself, so a refused one does not stop those after it.
    co_await adRequestDealy;
    RequestBanner();
    co_await adRequestDealy;
    RequestInterstitial1();
    co_await adRequestDealy;
    RequestInterstitial2();
    co_await adRequestDealy;
    RequestRewardBasedVideo();
    co_await adRequestDealy;
    RequestBannerNative();
    // The native banner's view is on screen from its creation, so it is hidden right after the
    // request. The same call ends in ShowBanner, which shows the banner requested at the start of
    // this sequence.
    HideBannerNative();
    co_await adRequestDealy;
}

// ---- banners ----

void AdsController::RequestBanner() {
    static const BannerSlotTexts texts{"Banner ad loaded.", "Banner ad failed to load with error: ", "Banner ad opening.",
                                       "Banner ad closed.", &AdsController::GetBannerHeightWidth};
    RequestBannerView(kBanner, &AdsController::bannerView, BannerID, BannerSize::Banner(), _BannerPostions, texts);
}

void AdsController::RequestBannerNative() {
    static const BannerSlotTexts texts{"Nativebanner ad loaded.", "Nativebanner ad failed to load with error: ",
                                       "Nativebanner ad opening.", "Nativebanner ad closed.",
                                       &AdsController::GetNativeHeightWidth};
    RequestBannerView(kNativeBanner, &AdsController::bannerViewNative, NativeBannerID, BannerSize::MediumRectangle(),
                      _NativeBannerPostions, texts);
}

// Shared by both banner slots: the slot index selects the bookkeeping record, the member pointer
// the view, and the texts the wording and the size reader. A call always replaces an existing
// view, so it also serves as the retry after a failed load.
void AdsController::RequestBannerView(Slot index, BannerSlot slot, const std::string& unitId, BannerSize size,
                                      AdPosition position, const BannerSlotTexts& texts) {
    if (!RequestGatesPass()) return;
    std::unique_ptr<BannerView>& view = this->*slot;
    // The old view is taken down before its handle is replaced, so that two views never share the
    // slot's place.
    if (view) view->Destroy();
    view = std::make_unique<BannerView>(*sdk_, unitId, size, position);
    // A view is on screen from its creation: with ads switched off the player must not see it.
    if (IsAdsRemove()) view->Hide();
    const BannerSlotTexts* t = &texts;
    // The handlers keep the id so that NoteLoadAnswer can tell this view's answer from a late one
    // belonging to a view it replaced.
    const uint64_t id = view->id();
    view->OnLoaded(OnMainThread([t, index, id](AdsController& c) {
        c.NoteLoadAnswer(index, id, nullptr);
        (c.*(t->readSize))();
        c.PrintStatus(t->loaded);
        c.OnAdLoadedEvent.Invoke();
    }));
    view->OnLoadFailed(OnMainThread<AdFailure>([t, index, id](AdsController& c, const AdFailure& error) {
        c.NoteLoadAnswer(index, id, &error);
        c.PrintStatus(t->failedToLoad + error.ToString());
        c.OnAdFailedToLoadEvent.Invoke();
    }));
    view->OnOpened(OnMainThread([t](AdsController& c) {
        c.PrintStatus(t->opening);
        c.OnAdOpeningEvent.Invoke();
    }));
    view->OnClosed(OnMainThread([t](AdsController& c) {
        c.PrintStatus(t->closed);
        c.OnAdClosedEvent.Invoke();
    }));
    // Both slots report their impressions with the banner's text.
    view->OnPaid(OnMainThread<PaidAmount>([](AdsController& c, const PaidAmount& value) {
        c.PrintStatus(PaidText("Banner ad received a paid event.", value));
    }));
    // The load starts after all handlers are set, so no event can arrive without a listener.
    view->Load(request());
    // Marking the slot after Load is in order because answers wait in the executor's queue: they
    // are noted later and cannot be overwritten by this Loading mark.
    BeginLoad(index, id);
}

void AdsController::GetBannerHeightWidth() {
    // Called from the loaded handler, by which time the slot has a view. The sizes are in pixels
    // and feed BannerBackground, so the background fits only once a load has been answered.
    height = bannerView->GetHeightInPixels();
    width = bannerView->GetWidthInPixels();
    Log::Info("Height" + NumberText(height));
    Log::Info("Width" + NumberText(width));
}

void AdsController::GetNativeHeightWidth() {
    // The native slot's counterpart, kept in fields of its own because both backgrounds can be
    // drawn in the same pass.
    Native_height = bannerViewNative->GetHeightInPixels();
    Native_width = bannerViewNative->GetWidthInPixels();
    Log::Info("Height :" + NumberText(Native_height));
    Log::Info("Width :" + NumberText(Native_width));
}

void AdsController::ShowBanner() {
    if (!ShowGatesPass()) return;
    if (bannerView) {
        bannerView->Show();
        showBannerAdBG = true;
    } else {
        // No Show follows, since a new view is on screen from its creation.
        RequestBanner();
    }
}

void AdsController::HideBanner() {
    if (!ShowGatesPass()) return;
    if (bannerView) {
        bannerView->Hide();
        showBannerAdBG = false;
    }
}

void AdsController::SetBannerPosition(AdPosition position) {
    // The position is stored even when there is no view yet: the next request, the background and
    // the cross-promotion object all read it. Only moving a live view needs the SDK to be running.
    _BannerPostions = position;
    PlaceAt(_CPBannerAd, position);
    if (isAdsSdkInitialized && bannerView) bannerView->SetPosition(position);
}

void AdsController::SetNativeBannerPosition(AdPosition position) {
    _NativeBannerPostions = position;
    PlaceAt(_CPNativeAd, position);
    if (isAdsSdkInitialized && bannerViewNative) bannerViewNative->SetPosition(position);
}

void AdsController::ShowBannerNative() {
    if (!ShowGatesPass()) {
        // When real ads may not show, both cross-promotion objects take the places of the two
        // banners.
        ShowCPNative(true);
        ShowBannerCp(true);
        return;
    }
    // Set before a request can be made, so that RequestSlotsLeftEmpty knows which of the two
    // banners belongs on screen.
    nativeOnScreen_ = true;
    if (bannerViewNative) {
        bannerViewNative->Show();
        showNativeAdBG = true;
        // The plain banner is hidden below while the native one is up, so its cross-promotion
        // object fills the place it leaves.
        ShowBannerCp(true);
    } else {
        RequestBannerNative();
    }
    HideBanner();
}

void AdsController::HideBannerNative() {
    // The cross-promotion objects go first, ahead of the SDK check, because they are also shown on
    // runs where the SDK never started.
    ShowCPNative(false);
    ShowBannerCp(false);
    nativeOnScreen_ = false;
    if (!isAdsSdkInitialized || !DeviceInculdeExculde_Flag) return;
    // Hidden whatever the ads switch says: with ads off no banner may stay on screen.
    if (bannerViewNative) {
        bannerViewNative->Hide();
        showNativeAdBG = false;
    }
    // The plain banner returns when the native one leaves, subject to the gates ShowBanner checks
    // itself.
    ShowBanner();
}

void AdsController::ShowBannerCp(bool active) {
    if (!_CPBannerAd) return;
    // Anchored again on each activation, so the object follows the stored position even if its
    // Placement was changed while it was hidden. Hiding needs no placement.
    if (active) PlaceAt(_CPBannerAd, _BannerPostions);
    _CPBannerAd->SetActive(active);
}

void AdsController::ShowCPNative(bool active) {
    if (!_CPNativeAd) return;
    if (active) PlaceAt(_CPNativeAd, _NativeBannerPostions);
    _CPNativeAd->SetActive(active);
}

std::optional<Rect> AdsController::BannerBackground() const {
    const OsServices* os = engine().service<OsServices>();
    // Empty while the background is off or the screen size is unknown; BackgroundRect adds a third
    // empty case, the centre position.
    if (!showBannerAdBG || !os) return std::nullopt;
    return BackgroundRect(_BannerPostions, width, height, widthPadding, heightPadding, os->screenWidth(),
                          os->screenHeight());
}

std::optional<Rect> AdsController::NativeBackground() const {
    const OsServices* os = engine().service<OsServices>();
    if (!showNativeAdBG || !os) return std::nullopt;
    return BackgroundRect(_NativeBannerPostions, Native_width, Native_height, widthPadding, heightPadding,
                          os->screenWidth(), os->screenHeight());
}

// The backgrounds belong to their banners: the UI keeps clear of them too.
void AdsController::OnGuiPass() {
    // Leaves before any service lookup in the common case where neither background is on.
    if (!showBannerAdBG && !showNativeAdBG) return;
    ImmediateGui* gui = engine().service<ImmediateGui>();
    UiSystem* ui = engine().service<UiSystem>();
    if (gui) gui->SetMatrix(GuiMatrix{});  // the backgrounds are laid out in screen pixels
    // The native background is drawn second, so it covers the banner's where they overlap.
    for (const std::optional<Rect>& rect : {BannerBackground(), NativeBackground()}) {
        if (!rect) continue;
        // Drawing and covering are independent: without an immediate GUI the area is still
        // reported to the UI, and the other way round.
        if (gui) gui->DrawTexture(*rect, tex.get());
        if (ui) ui->Cover(*rect);
    }
}

// ---- interstitials ----

void AdsController::RequestInterstitial1() {
    // Passes itself as the request to repeat, so that the close handler refills this same slot.
    RequestInterstitial(kInterstitial1, &AdsController::interstitial1, Interstitial1ID, &AdsController::RequestInterstitial1);
}

void AdsController::RequestInterstitial2() {
    RequestInterstitial(kInterstitial2, &AdsController::interstitial2, Interstitial2ID, &AdsController::RequestInterstitial2);
}

void AdsController::RequestInterstitial(Slot index, InterstitialSlot slot, const std::string& unitId,
                                        SlotRequest requestAgain) {
    if (!RequestGatesPass()) return;
    std::unique_ptr<InterstitialAd>& ad = this->*slot;
    // Checks both the controller's own record and the SDK's answer, because either may be the
    // first to know that the ad is up. The close handler makes the request that is skipped here.
    if (IsOpen(shows_[index]) || (ad && ad->IsShowing())) {
        // Destroying it would take the ad from under the player and lose its close.
        PrintStatus("Interstitial ad is open; it is requested again when it closes.");
        return;
    }
    if (ad) ad->Destroy();
    ad = std::make_unique<InterstitialAd>(*sdk_, unitId);
    const uint64_t id = ad->id();
    // A fresh record for this ad, shared with its handlers. A late event of a replaced ad then
    // changes its own record and not the one of the ad now in the slot.
    ShowRef show = shows_[index] = std::make_shared<FullScreenShow>();
    ad->OnLoaded(OnMainThread([index, id](AdsController& c) {
        c.NoteLoadAnswer(index, id, nullptr);
        c.PrintStatus("Interstitial ad loaded.");
        c.OnAdLoadedEvent.Invoke();
    }));
    ad->OnLoadFailed(OnMainThread<AdFailure>([index, id](AdsController& c, const AdFailure& error) {
        c.NoteLoadAnswer(index, id, &error);
        c.PrintStatus("Interstitial ad failed to load with error: " + error.ToString());
        c.OnAdFailedToLoadEvent.Invoke();
    }));
    ad->OnOpened(OnMainThread([show](AdsController& c) {
        if (!c.NoteOpened(*show)) return;
        c.PrintStatus("Interstitial ad opening.");
        c.OnAdOpeningEvent.Invoke();
    }));
    // Already the frame after the event: the new request runs here rather than one frame later.
    ad->OnClosed(OnMainThread([show, requestAgain](AdsController& c) {
        // FinishShow accepts one close per show, so a repeated event cannot cause a second
        // request. It also runs before the new request, which would otherwise find the ad still
        // open and be refused.
        if (!c.FinishShow(*show)) return;
        c.PrintStatus("Interstitial ad closed.");
        c.OnAdClosedEvent.Invoke();
        (c.*requestAgain)();
    }));
    ad->OnShowFailed(OnMainThread<AdFailure>([show](AdsController& c, const AdFailure&) {
        // A failed show makes no new request here. The ad stays in its slot, and the next
        // ShowInterstitial call shows it if it is still loaded or requests another.
        if (!c.FinishShow(*show, true)) return;
        c.PrintStatus("Interstitial ad failed to show.");
    }));
    ad->OnPaid(OnMainThread<PaidAmount>([](AdsController& c, const PaidAmount& value) {
        c.PrintStatus(PaidText("Interstitial ad received a paid event.", value));
    }));
    ad->Load(request());
    BeginLoad(index, id);
}

void AdsController::ShowInterstitial1() {
    ShowInterstitial(kInterstitial1, &AdsController::interstitial1, &AdsController::RequestInterstitial1);
}

void AdsController::ShowInterstitial2() {
    ShowInterstitial(kInterstitial2, &AdsController::interstitial2, &AdsController::RequestInterstitial2);
}

void AdsController::ShowInterstitial(Slot index, InterstitialSlot slot, SlotRequest requestSlot) {
    if (!ShowGatesPass()) return;
    std::unique_ptr<InterstitialAd>& ad = this->*slot;
    if (ad && ad->IsLoaded()) {
        // The record must be started before Show, so that the opened and closed events find it
        // reset. The ad and its record are created together, so the record exists whenever the ad
        // does.
        BeginShow(*shows_[index]);
        ad->Show();
    } else {
        PrintStatus("Interstitial ad is not ready yet.");
        // Nothing is shown once this request is answered; the caller has to ask again.
        QueueRequest(requestSlot);
    }
}

// ---- rewarded video ----

void AdsController::RequestRewardBasedVideo() {
    if (!RequestGatesPass()) return;
    ShowRef show = std::make_shared<FullScreenShow>();
    // Unlike an interstitial, the old ad is not destroyed at once: ReplaceRewardedAd sets it aside
    // with its record, so a reward that comes after the close can still be delivered.
    ReplaceRewardedAd(std::make_unique<RewardedAd>(*sdk_, RewardedVideoID), show);
    const uint64_t id = rewardedAd->id();
    rewardedAd->OnLoaded(OnMainThread([id](AdsController& c) {
        c.NoteLoadAnswer(kRewarded, id, nullptr);
        c.PrintStatus("Reward ad loaded.");
        c.OnAdLoadedEvent.Invoke();
    }));
    rewardedAd->OnLoadFailed(OnMainThread<AdFailure>([id](AdsController& c, const AdFailure& error) {
        c.NoteLoadAnswer(kRewarded, id, &error);
        c.PrintStatus("Reward ad failed to load.");
        c.OnAdFailedToLoadEvent.Invoke();
    }));
    rewardedAd->OnOpened(OnMainThread([show](AdsController& c) {
        if (!c.NoteOpened(*show)) return;
        c.PrintStatus("Reward ad opening.");
        c.OnAdOpeningEvent.Invoke();
    }));
    rewardedAd->OnShowFailed(OnMainThread<AdFailure>([show](AdsController& c, const AdFailure& error) {
        if (!c.FinishShow(*show, true)) return;
        c.PrintStatus("Reward ad failed to show with error: " + error.ToString());
        c.OnAdFailedToShowEvent.Invoke();
    }));
    rewardedAd->OnClosed(OnMainThread([show](AdsController& c) {
        if (!c.FinishShow(*show)) return;
        c.PrintStatus("Reward ad closed.");
        c.OnAdClosedEvent.Invoke();
        // The close refills the slot. From here on the closed ad lives in replacedRewardedAds_,
        // where its reward event may still arrive.
        c.RequestRewardBasedVideo();
    }));
    // One reward per show, to the listeners of the flow that showed it, even when the event
    // repeats or arrives after the close, when another flow has set its own listeners.
    rewardedAd->OnRewardEarned(OnMainThread<Reward>([show](AdsController& c, const Reward& reward) {
        // BeginShow clears this mark, so an ad that is shown again can pay again, while a repeat
        // within one show is stopped.
        if (show->rewardPaid) {
            Log::Warning("Reward ad: a repeated reward of one show was ignored");
            return;
        }
        show->rewardPaid = true;
        c.PrintStatus("User earned Reward ad reward: " + NumberText(reward.amount));
        // A reward for an ad with no recorded show has no saved listeners, so it goes to the list
        // set at the moment.
        EventList listeners = show->shown ? show->rewardListeners : c.OnUserEarnedRewardEvent;
        listeners.Invoke();
    }));
    rewardedAd->OnPaid(OnMainThread<PaidAmount>([](AdsController& c, const PaidAmount& value) {
        c.PrintStatus(PaidText("Rewarded ad received a paid event.", value));
    }));
    rewardedAd->Load(request());
    BeginLoad(kRewarded, id);
}

void AdsController::ReplaceRewardedAd(std::unique_ptr<RewardedAd> next, ShowRef nextShow) {
    if (rewardedAd) {
        // The limit yields to open ads: when every kept ad is still open, none is removed and the
        // list grows past it.
        if (replacedRewardedAds_.size() >= kReplacedRewardedAdsKept) {
            // The oldest one that is not open goes; an open one must still close under the player.
            auto done = std::find_if(replacedRewardedAds_.begin(), replacedRewardedAds_.end(),
                                     [this](const auto& replaced) {
                                         return !IsOpen(replaced.second) && !replaced.first->IsShowing();
                                     });
            if (done != replacedRewardedAds_.end()) replacedRewardedAds_.erase(done);
        }
        // The ad and its record move as a pair, since the check above needs the record to tell
        // whether a kept ad is open. Both slot members are left empty until they are refilled
        // below.
        replacedRewardedAds_.emplace_back(std::move(rewardedAd), std::move(shows_[kRewarded]));
    }
    rewardedAd = std::move(next);
    shows_[kRewarded] = std::move(nextShow);
}

void AdsController::ShowRewaredVideo() {
    if (!RequestGatesPass()) return;  // the rewarded video does not consult "isAdsPlay"
    if (rewardedAd && rewardedAd->IsLoaded()) {
        FullScreenShow& show = *shows_[kRewarded];
        show.rewardListeners = OnUserEarnedRewardEvent;  // the showing flow's, or the last flow's
        // The listeners are saved before the show starts, so a reward arriving at any time after
        // Show finds them in the record.
        BeginShow(show);
        rewardedAd->Show();
    } else {
        PrintStatus("Rewarded ad is not ready yet.");
        QueueRequest(&AdsController::RequestRewardBasedVideo);
    }
}

bool AdsController::IsRewaredVideo() {
    if (!isAdsSdkInitialized || !IsInternetAvailable()) return false;
    // An ad that exists but is still loading gives false without a new request. Only a slot with
    // no ad at all queues one, so polling this does not restart a load.
    if (rewardedAd) return rewardedAd->IsLoaded();
    PrintStatus("Rewarded ad is not ready yet.");
    QueueRequest(&AdsController::RequestRewardBasedVideo);
    return false;
}

bool AdsController::isRewaredVideo() {
    // The same answer as IsRewaredVideo without its status text or request, so it can be asked
    // freely.
    return isAdsSdkInitialized && IsInternetAvailable() && rewardedAd && rewardedAd->IsLoaded();
}

void AdsController::ShowWatchVideoAD(const std::string& network) { StartSequence(WatchVideo(network)); }

// The name is taken by value because the sequence outlives the call that started it; a reference
// could be dead after the wait.
Sequence AdsController::WatchVideo(std::string network) {
    co_await WaitReal(3.0);
    // The secondary network and any other name do nothing.
    if (network == kPrimaryNetworkName) ShowRewaredVideo();
}

// Finding no video, the button asks for one (through the request gates), so a later press can
// succeed; nothing is shown now.
void AdsController::WatchVideoFunc(const EventList& listeners) {
    // The second test keeps repeated presses from replacing a load that is still under way. The
    // sequence started below ends at once when no video is ready.
    if (!isRewaredVideo() && RewardedSlotNeedsRequest()) RequestRewardBasedVideo();
    StartSequence(ShowRewardsVideo(listeners));
}

Sequence AdsController::ShowRewardsVideo(EventList listeners) {
    if (!isRewaredVideo()) co_return;
    ActiveUnActiveLoadingScreen(true);
    // The listeners are installed only after this wait, so a reward that arrives meanwhile with no
    // saved list still goes to the earlier flow's listeners. If the video is no longer loaded
    // afterwards, ShowRewaredVideo requests another and shows nothing.
    co_await WaitReal(3.0);
    OnUserEarnedRewardEvent = std::move(listeners);  // lasts: later rewards from any path call these
    ShowRewaredVideo();
    // The loading screen stays up for one more second after the show call, about four seconds in
    // all, so the game is not uncovered before the ad has had time to open.
    co_await WaitReal(1.0);
    ActiveUnActiveLoadingScreen(false);
}

void AdsController::ActiveUnActiveLoadingScreen(bool active) {
    if (!_LoadingScreen) return;
    _LoadingScreen->SetActive(active);
    // The label is expected as the first child. Without a child, or without a Text on it, the
    // screen is still switched and only the wording is skipped.
    Transform* label = _LoadingScreen->transform().childCount() > 0 ? _LoadingScreen->transform().GetChild(0) : nullptr;
    if (Text* text = label ? label->sceneObject().FindComponent<Text>() : nullptr)
        text->text = active ? "Rewarded Video Loading Please Wait 3 Sec..." : "Advertisment Loading ......";
}

// ---- slot bookkeeping ----

void AdsController::BeginLoad(Slot slot, uint64_t adId) { slots_[slot] = {adId, SlotLoad::Loading}; }

void AdsController::NoteLoadAnswer(Slot slot, uint64_t adId, const AdFailure* failure) {
    // A network error asks for a retry even when it comes from a replaced ad, because it says
    // something about the connection. The slot's state changes only for the current ad: with id 8
    // in the slot, a late failure of id 7 leaves it Loading.
    if (failure && failure->code() == AdFailureCode::NetworkError) retryWhenOnline_ = true;
    if (slots_[slot].adId == adId) slots_[slot].load = failure ? SlotLoad::Failed : SlotLoad::Loaded;
}

// Every show call starts afresh: an ad refused once (another ad was open) may show later.
void AdsController::BeginShow(FullScreenShow& show) {
    // A second show call on an open ad must not reset its marks or count it twice, as FinishShow
    // takes it off openShows_ only once.
    if (IsOpenShow(show)) return;
    show.shown = true;
    show.opened = show.finished = show.rewardPaid = false;
    ++openShows_;
}

// The game's sound is silent while a full-screen ad is open.
bool AdsController::NoteOpened(FullScreenShow& show) {
    // An opened event that arrives after the close is refused too: it would mute the sound with no
    // later close to bring it back.
    if (show.opened || show.finished) return false;
    show.opened = true;
    // Only the first open ad saves the volume. With the volume at 0.8, the first ad saves 0.8 and
    // sets 0; a second one opening over it only raises the count to 2, where saving again would
    // store 0 and lose the 0.8.
    if (mutedShows_++ == 0) {
        volumeBeforeAds_ = MasterVolume::volume();
        MasterVolume::SetVolume(0);
    }
    return true;
}

bool AdsController::FinishShow(FullScreenShow& show, bool failedToShow) {
    // A show that opened did not fail: such a failure is an earlier, refused attempt's, arriving late.
    if (show.finished || (failedToShow && show.opened)) return false;
    // Set before the counters change, so each show lowers them at most once however many close or
    // failure events follow.
    show.finished = true;
    // Only a show started by BeginShow was counted, so events of an ad without one must not lower
    // the count.
    if (show.shown) --openShows_;
    // The sound comes back as it was, unless the game set a volume of its own meanwhile.
    if (show.opened && --mutedShows_ == 0 && MasterVolume::volume() == 0) MasterVolume::SetVolume(volumeBeforeAds_);
    return true;
}

bool AdsController::RewardedSlotNeedsRequest() const {
    if (!rewardedAd) return true;
    if (IsOpen(shows_[kRewarded])) return false;  // its close requests the next one
    const SlotLoad load = slots_[kRewarded].load;
    // A load still under way needs no request. Loaded in the record while the ad itself says it is
    // not loaded means that the ad can no longer be shown, so a new one is needed.
    return load == SlotLoad::Failed || (load == SlotLoad::Loaded && !rewardedAd->IsLoaded());
}

void AdsController::OnFrame() {
    const bool online = IsInternetAvailable();
    // Acts only on the frame where the connection comes back, not on every online frame. A network
    // error while the device counts as online therefore waits until the connection has dropped and
    // returned.
    if (online && !wasOnline_ && retryWhenOnline_ && isAdsSdkInitialized) RequestSlotsLeftEmpty();
    wasOnline_ = online;
}

void AdsController::RequestSlotsLeftEmpty() {
    // Cleared before the requests, not after, because a request that finds the connection gone
    // again sets it anew.
    retryWhenOnline_ = false;
    // A slot is refilled when it never got an ad or its last load failed. Slots that are loading
    // or loaded are left alone, so a working ad is not thrown away.
    auto needed = [this](Slot slot, bool hasHandle) { return !hasHandle || slots_[slot].load == SlotLoad::Failed; };
    if (needed(kBanner, bannerView != nullptr)) {
        RequestBanner();
        // The new view appears by itself, so it is hidden if the native banner holds the screen.
        // Otherwise ShowBanner is called, which also turns on the background.
        if (bannerView && nativeOnScreen_) bannerView->Hide();
        else ShowBanner();
    }
    if (needed(kInterstitial1, interstitial1 != nullptr)) RequestInterstitial1();
    if (needed(kInterstitial2, interstitial2 != nullptr)) RequestInterstitial2();
    if (needed(kRewarded, rewardedAd != nullptr) && !IsOpen(shows_[kRewarded])) RequestRewardBasedVideo();
    if (needed(kNativeBanner, bannerViewNative != nullptr)) {
        RequestBannerNative();
        // The opposite case of the banner above: the new native view is hidden unless
        // ShowBannerNative asked for it and no HideBannerNative has followed.
        if (bannerViewNative && !nativeOnScreen_) bannerViewNative->Hide();
    }
}
