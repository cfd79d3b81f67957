/*
 * Turns wheel rpm and a throttle into drive torque, choosing the gear on the way. Update is meant
 * to run once per time step: it settles the gear first, then derives the engine rpm from the
 * wheels through that gear, and reads the torque curve at that rpm. The gear, engine rpm and shift
 * timer carry over between calls, and EngineBrakeTorque uses the gear the last Update left.
 */
#include "platform/vehicle/Powertrain.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"

Powertrain::Powertrain(PowertrainSetup setup) : setup_(std::move(setup)) {
    if (setup_.gearRatios.empty() || setup_.torqueCurve.empty()) {
        Log::Error("Powertrain: a setup needs at least one gear and one torque point; using one gear at 100 N·m");
        setup_.gearRatios = {1};
        setup_.torqueCurve = {{setup_.idleRpm, 100}};
    }
    // CurveTorque walks the points in rising rpm, so the order given in the setup must not matter.
    std::sort(setup_.torqueCurve.begin(), setup_.torqueCurve.end(),
              [](const TorquePoint& a, const TorquePoint& b) { return a.rpm < b.rpm; });
    engineRpm_ = setup_.idleRpm;
}

float Powertrain::TotalRatio() const {
    float gear = gear_ < 0 ? setup_.reverseRatio : setup_.gearRatios[static_cast<size_t>(gear_ - 1)];
    return gear * setup_.finalDrive;
}

float Powertrain::CurveTorque(float rpm) const {
    const std::vector<TorquePoint>& curve = setup_.torqueCurve;
    if (rpm <= curve.front().rpm) return curve.front().torque;
    for (size_t i = 1; i < curve.size(); ++i) {
        if (rpm <= curve[i].rpm) {
            // The points before i all lie below rpm, so the divisor is above zero even where two
            // points share an rpm.
            float t = (rpm - curve[i - 1].rpm) / (curve[i].rpm - curve[i - 1].rpm);
            return curve[i - 1].torque + (curve[i].torque - curve[i - 1].torque) * t;
        }
    }
    return curve.back().torque;
}

float Powertrain::Update(float wheelRpm, float throttle, bool reverse, float dt) {
    float wheel = std::fabs(wheelRpm);
    if (reverse) {
        gear_ = -1;
        shiftTimer_ = 0;
    } else if (gear_ < 1) {
        gear_ = 1;
    }
    if (!reverse) {
        int gears = static_cast<int>(setup_.gearRatios.size());
        // With the default ratios, 200 wheel rpm in first is 200 * 19.8 = 3,960, above 3,900, so
        // second follows at 200 * 12.1 = 2,420, well clear of the downshift at 1,700.
        float rpm = wheel * TotalRatio();
        if (shiftTimer_ > 0) {
            shiftTimer_ -= dt;
        } else if (rpm > setup_.upshiftRpm && gear_ < gears) {
            ++gear_;
            shiftTimer_ = setup_.shiftTime;
        } else if (rpm < setup_.downshiftRpm && gear_ > 1) {
            --gear_;
            shiftTimer_ = setup_.shiftTime;
        }
    }
    // Computed again because the gear may just have changed.
    float unclamped = wheel * TotalRatio();
    engineRpm_ = std::clamp(unclamped, setup_.idleRpm, setup_.redlineRpm);
    if (shiftTimer_ > 0 || unclamped >= setup_.redlineRpm) return 0;  // clutch out, or the limiter
    return CurveTorque(engineRpm_) * std::clamp(throttle, 0.0f, 1.0f) * TotalRatio() * setup_.efficiency;
}

float Powertrain::EngineBrakeTorque() const { return setup_.engineBraking * TotalRatio(); }
