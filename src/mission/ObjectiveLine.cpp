/*
 * Turns MissionGoal's state into the objective text at intervals of real time, not each frame. The
 * first frame refreshes at once, and later ones count untilRefresh_ down to the next refresh.
 */
#include "mission/ObjectiveLine.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace {
constexpr size_t kLongestLine = 64;
// Lets text() return a reference without a label, where a temporary would dangle.
const std::string kNoText;
}  // namespace

void ObjectiveLine::Describe(TypeBuilder<ObjectiveLine>& type) {
    type.Field("label", &ObjectiveLine::label).Field("box", &ObjectiveLine::box).Field("refreshSeconds", &ObjectiveLine::refreshSeconds);
}

void ObjectiveLine::OnCreate() { _instance = this; }

void ObjectiveLine::OnDestroyed() {
    // If a newer line has taken over _instance, destroying this one must not clear it.
    if (_instance == this) _instance = nullptr;
}

void ObjectiveLine::OnFirstFrame() {
    if (label) label->text.reserve(kLongestLine);
    untilRefresh_ = refreshSeconds;
    Refresh();
}

void ObjectiveLine::OnFrame() {
    untilRefresh_ -= Time::realDeltaTime();
    if (untilRefresh_ > 0) return;
    // Restarts the full interval, so one long frame causes a single refresh, not several.
    untilRefresh_ = refreshSeconds;
    Refresh();
}

const std::string& ObjectiveLine::text() const { return label ? label->text : kNoText; }

void ObjectiveLine::Refresh() {
    goal_.Update(engine());
    char line[kLongestLine];
    // Cleared first, so a distance is present only in the two driving stages.
    distance_.reset();
    switch (goal_.stage()) {
        case MissionGoal::Stage::None: line[0] = '\0'; break;
        case MissionGoal::Stage::ToPickUp:
        case MissionGoal::Stage::ToDrop:
            distance_ = goal_.Distance();
            // The distance is rounded to whole metres, so 249.6 shows as 250.
            std::snprintf(line, sizeof line, "%s: %d m",
                          goal_.stage() == MissionGoal::Stage::ToPickUp ? "Drive to the pick-up stop" : "Drive to the drop-off stop",
                          static_cast<int>(std::lround(*distance_)));
            break;
        case MissionGoal::Stage::Boarding:
            std::snprintf(line, sizeof line, "Passengers boarding %d/%d", goal_.boarded(), goal_.passengers());
            break;
        case MissionGoal::Stage::Alighting: std::snprintf(line, sizeof line, "Passengers getting off"); break;
    }
    if (label && label->text != line) label->text.assign(line);  // within the reserved buffer: no allocation
    if (box) box->SetActive(goal_.stage() != MissionGoal::Stage::None);
}
