// The guidance pointer: an arrow floating above the van that points the way to the current stop,
// along the level's route where the van is on it (a point some metres ahead on the route), else
// straight at the stop (MissionGoal). It turns smoothly toward that heading and is hidden while
// there is no stop to drive to (boarding, the drop, a scene without a level). Its parts are drawn
// over the scene (MeshDrawer::overScene), so buildings never hide it, and it leans its face toward
// the main camera (`tilt`), so a flat arrow seen from the chase camera behind the van still reads. It is not the van marker
// (Arrow), which turns with the van on the minimap.
#pragma once

#include "mission/MissionGoal.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;

class GuidancePointer : public Component {
public:
    Ref<SceneObject> arrow;     // the drawn arrow, pointing along its +Z; shown while there is a stop
    float height = 3.4f;        // metres above the van's origin
    float lookAhead = 14;       // metres ahead along the route
    float turnRate = 5;         // how fast it turns toward its heading (per second; higher: quicker)
    float tilt = 40;            // degrees its face leans toward the main camera

    static void Describe(TypeBuilder<GuidancePointer>& type);

    void OnFirstFrame() override;
    void OnLateFrame() override;

    float yaw() const { return yaw_; }  // degrees, 0 = +Z (north), clockwise seen from above

private:
    MissionGoal goal_;
    Ref<SceneObject> camera_;
    float yaw_ = 0;
    bool aimed_ = false;  // the first heading is taken at once, later ones turned toward
};
