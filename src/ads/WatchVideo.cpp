/*
 * Connects a button's click to the ads controller: the first frame settles which button to use and
 * registers a listener, and a click then hands RewadFunction to the controller.
 */
#include "ads/WatchVideo.h"

#include "ads/AdsController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

void WatchVideo::Describe(TypeBuilder<WatchVideo>& type) {
    type.Field("WatchVideoButton", &WatchVideo::WatchVideoButton)
        .Field("RewadFunction", &WatchVideo::RewadFunction)
        .Operation("ShowWatchVideo", &WatchVideo::ShowWatchVideo);
}

void WatchVideo::OnFirstFrame() {
    if (!WatchVideoButton) WatchVideoButton = FindComponent<Button>();
    if (!WatchVideoButton) {
        Log::Warning("WatchVideo on '" + sceneObject().name() + "' has no button to listen to");
        return;
    }
    // The button may outlive this component, so the listener holds it by Ref.
    WatchVideoButton->whenClicked.Listen([self = Ref<WatchVideo>(this)] {
        // The reference is empty once this component is destroyed, and the click is then ignored.
        if (self) self->ShowWatchVideo();
    });
}

void WatchVideo::ShowWatchVideo() {
    if (AdsController* ads = AdsController::Instance()) ads->WatchVideoFunc(RewadFunction);
}
