/*
 * Each frame finds the object tagged "Player" if no car is held yet, then rewrites the text from
 * that car's speed and gear.
 */
#include "platform/vehicle/VehicleReadout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"

void VehicleReadout::Format(float speed, int gear, std::string& out) {
    // NaN and infinity show as 0, since lround gives no defined result for them; the clamp bounds
    // the reading to five digits.
    long reading = std::isfinite(speed) ? std::lround(std::clamp(speed, 0.0f, 99999.0f)) : 0;
    char text[48];
    if (gear > 0) std::snprintf(text, sizeof text, "SPEED %ld  GEAR %d", reading, gear);
    else std::snprintf(text, sizeof text, "SPEED %ld  GEAR %s", reading, gear < 0 ? "R" : "N");
    out.assign(text);
}

void VehicleReadout::OnFrame() {
    if (!car_)
        if (SceneObject* van = engine().FindByTag("Player")) car_ = Ref<CarController>(van->FindComponent<CarController>());
    Text* text = FindComponent<Text>();
    if (car_ && text) Format(car_->speed, car_->gear(), text->text);
}
