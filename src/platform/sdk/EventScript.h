// How the next occurrence of one event kind misbehaves (AdsSdk::ScriptNextEvent).
// deliveries = 2 delivers it twice; extraDelay holds it back so that later events of the same ad,
// or a replacement ad, overtake it (a late loaded event, a reward after the closed event).
#pragma once

#include <chrono>

struct EventScript {
    int deliveries = 1;
    std::chrono::milliseconds extraDelay{0};
};
