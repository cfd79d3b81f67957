/*
 * Helpers that let mission components act on objects that may be absent. On turns a missing object
 * or component into a null pointer, which the helpers test before use.
 */
#include "mission/MissionObjects.h"

#include "hud/GUICOntroller.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/CarController.h"

float Mission::SpeedReading(const Ref<SceneObject>& van) {
    auto* car = On<CarController>(van);
    return car ? car->speed : 0.0f;
}

Ref<SceneObject> Mission::FindTagged(const Component& finder, const char* tag) {
    SceneObject* found = Engine::Current()->FindByTag(tag);
    if (!found)
        Log::Warning(std::string(finder.typeName()) + " on '" + finder.sceneObject().Path() + "': no object tagged '" +
                     tag + "'");
    // The reference is empty after a warning, so callers must test it or pass it through On.
    return Ref<SceneObject>(found);
}

void Mission::SwitchCamera(const Ref<SceneObject>& enable, const Ref<SceneObject>& disable) {
    // The cameras are handled separately, so one missing does not stop the other from switching.
    if (auto* camera = On<Camera>(enable)) camera->SetEnabled(true);
    if (auto* camera = On<Camera>(disable)) camera->SetEnabled(false);
}

void Mission::SetGamePlayButtonsActive(bool active) {
    if (GUICOntroller* controller = GUICOntroller::_instance; controller && controller->GamePlayButtons)
        controller->GamePlayButtons->SetActive(active);
}

void Mission::SetVanHeld(const Ref<SceneObject>& van, bool held) {
    if (auto* body = On<PhysicsBody>(van)) body->SetKinematic(held);
}

float Mission::WalkToward(Transform& walker, Vec3 waypoint) {
    // Turning comes before the step, which may end on the waypoint and leave no direction to face.
    walker.LookAt(waypoint);
    walker.SetPosition(MoveTowards(walker.position(), waypoint, Time::deltaTime()));
    return Distance(walker.position(), waypoint);
}
