// The reward button: a click asks the ads controller for the rewarded video, with this button's
// reward listeners; they run if the player earns the reward. Without a loaded video a click does
// nothing.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/EventList.h"
#include "platform/ui/Button.h"

template <class T>
class TypeBuilder;

class WatchVideo : public Component {
public:
    Ref<Button> WatchVideoButton;  // unset: the button on this object
    EventList RewadFunction;       // grant the reward

    static void Describe(TypeBuilder<WatchVideo>& type);

    void OnFirstFrame() override;
    // The button's click listener.
    void ShowWatchVideo();
};
