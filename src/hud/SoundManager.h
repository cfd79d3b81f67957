// The one persistent sound manager: it plays the van's horn on its own audio source when the
// in-game horn button is pressed, and lives from the first scene that holds one until the app
// ends. A later copy (the one in a scene loaded again) removes itself at its creation: only the
// copy's component goes, never the object it shares with other components.
//
//   if (SoundManager* sounds = SoundManager::Instance()) sounds->playHorn();
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

template <class T>
class TypeBuilder;

class SoundManager : public Component {
public:
    static inline Ref<SoundManager> _instance;  // the one live sound manager

    std::shared_ptr<AudioClip> horn;

    static void Describe(TypeBuilder<SoundManager>& type);

    // The live sound manager, found in the loaded scenes when none is registered; nullptr when
    // there is none.
    static SoundManager* Instance();

    void OnCreate() override;
    // The horn once, as a one-shot on this object's audio source: presses overlap.
    void playHorn();

    // Hooks for ad networks this game does not use: nothing calls them and they do nothing.
    void InitializeFirstNetwork(const std::string& /*appId*/) {}
    void ShowFirstNetworkAd() {}
    void InitializeSecondNetwork() {}
    void ShowSecondNetworkAd() {}
    void InitializeMobileAds(const std::string& /*bannerId*/, const std::string& /*interstitialId*/) {}
    void ShowOtherNetworkAd() {}
    void LoadInterstitial() {}
    void ShowInterstitial() {}
    void ShowBannerTop() {}
    void ShowBannerBottom() {}
    void ShowSmartBannerTop() {}
    void ShowSmartBannerBottom() {}
    void HideBanner() {}
    void InterstitialEvent(const std::string& /*event*/, const std::string& /*message*/) {}
    void BannerEvent(const std::string& /*event*/, const std::string& /*message*/) {}
    void RewardedVideoEvent(const std::string& /*event*/, const std::string& /*message*/) {}
};

// A component with no behaviour; scenes may carry it.
class SoundController : public Component {};
