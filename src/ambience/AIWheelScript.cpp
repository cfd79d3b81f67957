#include "ambience/AIWheelScript.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"

void AIWheelScript::Describe(TypeBuilder<AIWheelScript>& type) {
    type.Field("myWheelCollider", &AIWheelScript::myWheelCollider);
}

void AIWheelScript::OnFrame() {
    WheelCollider* wheel = myWheelCollider.get();
    if (!wheel) return;
    Transform& t = transform();
    t.Rotate({Time::deltaTime() * wheel->rpm() / 60 * 360, 0, 0});
    // Euler angles read back after a spin past 90 degrees come as (180 - x, y + 180, z + 180):
    // taking z off the steer angle gives the same wheel either way.
    Temp = t.localEulerAngles();
    Temp.y = wheel->steerAngle - Temp.z;
    t.SetLocalEulerAngles(Temp);
    const Transform& mount = wheel->transform();
    Vec3 up = mount.up();
    if (wheel->isGrounded()) t.SetPosition(wheel->contactPoint() + up * wheel->radius);
    else t.SetPosition(mount.position() - up * wheel->suspensionDistance);
}
