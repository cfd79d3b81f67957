// The van's readout on the heads-up display: the rounded speed reading and the gear.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/vehicle/VehicleReadout.h"

namespace {

TEST(VehicleReadout, ShowsTheRoundedSpeedReadingAndTheGear) {
    struct Case {
        float speed;
        int gear;
        const char* text;
    } cases[] = {
        {0, 1, "SPEED 0  GEAR 1"},        {41.6f, 3, "SPEED 42  GEAR 3"},   {12, -1, "SPEED 12  GEAR R"},
        {-3, 1, "SPEED 0  GEAR 1"},       {std::numeric_limits<float>::quiet_NaN(), 2, "SPEED 0  GEAR 2"},      {1e9f, 5, "SPEED 99999  GEAR 5"},
        {0, 0, "SPEED 0  GEAR N"},
    };
    std::string out;
    for (const Case& c : cases) {
        VehicleReadout::Format(c.speed, c.gear, out);
        EXPECT_EQ(out, c.text) << c.speed;
    }
}

}  // namespace
