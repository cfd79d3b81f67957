/*
 * Gives an ad event as a short lowercase phrase; the text is a constant the caller must not free,
 * and unlisted values give "unknown".
 */
#include "platform/sdk/AdEvent.h"

const char* AdEventName(AdEvent event) {
    switch (event) {
        case AdEvent::Loaded: return "loaded";
        case AdEvent::FailedToLoad: return "failed to load";
        case AdEvent::Opening: return "opening";
        case AdEvent::Closed: return "closed";
        case AdEvent::FailedToShow: return "failed to show";
        case AdEvent::Paid: return "paid";
        case AdEvent::UserEarnedReward: return "user earned reward";
    }
    return "unknown";
}
