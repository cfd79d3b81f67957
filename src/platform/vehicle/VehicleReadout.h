// The van's readout on the heads-up display: writes the speed reading (rounded) and the gear
// ("R" in reverse, "N" before the first physics step has put the van in gear) into the Text on
// its object every frame, e.g. "SPEED 42  GEAR 3". The van is the object tagged "Player".
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

class CarController;
class Text;

class VehicleReadout : public Component {
public:
    // "SPEED <reading>  GEAR <gear>" into `out`, without allocating once `out` has grown.
    static void Format(float speed, int gear, std::string& out);

    void OnFrame() override;

private:
    Ref<CarController> car_;
};
