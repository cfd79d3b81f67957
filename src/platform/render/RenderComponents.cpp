// Field tables and the small behaviours of Camera, Light, LightPool and Animator.
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LightPool.h"
#include "platform/render/Model.h"

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView).Field("depth", &Camera::depth).Field("interior", &Camera::interior);
}

void Light::Describe(TypeBuilder<Light>& type) {
    type.Field("intensity", &Light::intensity)
        .Field("color", &Light::color)
        .Field("lightType", &Light::lightType)
        .Field("range", &Light::range);
}

// Settles lightType into kind_ once, at creation. RenderList::Visit takes only Directional lights
// for the sun, so a light with an unknown type name can still become the sun.
void Light::OnCreate() {
    if (lightType == "point") kind_ = Kind::Point;
    else if (lightType == "directional") kind_ = Kind::Directional;
    else {
        kind_ = Kind::Directional;
        Log::Warning("Light on '" + sceneObject().Path() + "': unknown lightType '" + lightType + "' (directional or point); taken as directional");
    }
}

void LightPool::Describe(TypeBuilder<LightPool>& type) {
    type.Field("color", &LightPool::color)
        .Field("intensity", &LightPool::intensity)
        .Field("width", &LightPool::width)
        .Field("length", &LightPool::length);
}

void Animator::Describe(TypeBuilder<Animator>& type) { type.Field("parameters", &Animator::parameters); }

// Setting a flag to the value it already has returns early, so callers may repeat it without
// restarting the clip. A name not yet in parameters counts as a change even when set to false.
void Animator::SetFlag(std::string_view name, bool value) {
    auto it = parameters.find(name);
    if (it != parameters.end() && it->second == value) return;
    if (it != parameters.end()) it->second = value;
    else parameters.emplace(std::string(name), value);
    // The count makes ClipFor search again; the time stamp restarts the clip, as RenderList poses
    // it at sinceFlagsChanged().
    ++flagChanges_;
    changedAt_ = Time::time();
}

double Animator::sinceFlagsChanged() const { return Time::time() - changedAt_; }

// Gives the first flag that is on and names a clip of the model, in the order of parameters, or
// -1.
int Animator::ClipFor(const Model& model) const {
    if (chosen_.model == &model && chosen_.flagChanges == flagChanges_) return chosen_.clip;
    // Stored before the search, so that a miss (-1) is remembered too.
    chosen_ = {&model, flagChanges_, -1};
    for (const auto& [name, on] : parameters)
        if (on && (chosen_.clip = model.FindClip(name)) >= 0) break;
    return chosen_.clip;
}

bool Animator::Flag(std::string_view name) const {
    auto it = parameters.find(name);
    return it != parameters.end() && it->second;
}
