#include "ads/WatchVideo.h"

#include "ads/AdsController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

void WatchVideo::Describe(TypeBuilder<WatchVideo>& type) {
    type.Field("WatchVideoButton", &WatchVideo::WatchVideoButton)
        .Field("RewadFunction", &WatchVideo::RewadFunction)
        .Operation("ShowWatchVideo", &WatchVideo::ShowWatchVideo);
}

void WatchVideo::Start() {
    if (!WatchVideoButton) WatchVideoButton = GetComponent<Button>();
    if (!WatchVideoButton) {
        Log::Warning("WatchVideo on '" + gameObject().name() + "' has no button to listen to");
        return;
    }
    // The button may outlive this component, so the listener holds it by Ref.
    WatchVideoButton->onClick.AddListener([self = Ref<WatchVideo>(this)] {
        if (self) self->ShowWatchVideo();
    });
}

void WatchVideo::ShowWatchVideo() {
    if (AdsController* ads = AdsController::Instance()) ads->WatchVideoFunc(RewadFunction);
}
