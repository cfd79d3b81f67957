// The --dump snapshot: what outside checks read of a run. Keys are only ever added, never changed.
#include <cmath>

#include "ads/AdsController.h"
#include "app/Game.h"
#include "hud/GUICOntroller.h"
#include "hud/SoundManager.h"
#include "mission/DropPassanger.h"
#include "mission/DropPointVan.h"
#include "mission/PickUpCompleted.h"
#include "mission/VanDetection.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/Button.h"

namespace {
using nlohmann::json;

// Numbers go through here: a number that is not finite stops the snapshot, naming where it was.
class Writer {
public:
    json Number(double value, const std::string& where, const char* field) const {
        if (!std::isfinite(value))
            throw NonFiniteValue("'" + where + "' field '" + field + "' is not a finite number");
        return value;
    }
    json Vector(Vec3 v, const std::string& where, const char* field) const {
        return {Number(v.x, where, field), Number(v.y, where, field), Number(v.z, where, field)};
    }
    json Colour(Color c, const std::string& where, const char* field) const {
        return {Number(c.r, where, field), Number(c.g, where, field), Number(c.b, where, field),
                Number(c.a, where, field)};
    }
};

json PathOf(const Component* component) {
    return component ? json(component->sceneObject().Path()) : json(nullptr);
}

json ComponentEntry(const Component& component, const std::string& path, const Writer& w) {
    json entry = {{"type", std::string(component.typeName())}, {"enabled", component.enabled()}};
    if (auto* button = dynamic_cast<const Button*>(&component)) entry["interactable"] = button->interactable;
    if (auto* renderer = dynamic_cast<const MeshDrawer*>(&component)) {
        const Material* material = renderer->drawnMaterial();
        entry["color"] = w.Colour(material ? material->color : Color::White(), path, "color");
    }
    if (auto* light = dynamic_cast<const Light*>(&component)) {
        entry["lightType"] = light->kind() == Light::Kind::Point ? "point" : "directional";
        entry["intensity"] = w.Number(light->intensity, path, "intensity");
    }
    return entry;
}
}  // namespace

json Game::Snapshot() {
    const Writer w;
    json objects = json::array();
    const Camera* rendering = nullptr;
    auto add = [&](SceneObject& o) {
        const std::string path = o.Path();
        Vec3 e = o.transform().eulerAngles() + Vec3{0, 0, 0};  // no negative zeros in the dump
        json components = json::array();
        for (const auto& c : o.components()) {
            components.push_back(ComponentEntry(*c, path, w));
            auto* camera = dynamic_cast<const Camera*>(c.get());
            if (camera && camera->enabled() && o.activeInTree() && (!rendering || camera->depth > rendering->depth))
                rendering = camera;
        }
        objects.push_back({{"path", path},
                           {"scene", o.scene()->name()},
                           {"tag", o.tag()},
                           {"active", o.activeFlag()},
                           {"activeInTree", o.activeInTree()},
                           {"position", w.Vector(o.transform().position(), path, "position")},
                           {"eulerAngles", w.Vector(e, path, "eulerAngles")},
                           {"components", components}});
    };
    engine_.activeScene().ForEachObject(add);
    engine_.persistentScene().ForEachObject(add);
    json prefs = json::object();
    for (auto& [key, value] : prefs_->All()) prefs[key] = value;
    json plays = json::object();
    for (auto& [clip, count] : audio_->playCounts()) plays[clip] = count;
    return {{"scene", engine_.activeScene().name()},
            {"frame", engine_.time().frameCount},
            {"objects", objects},
            {"prefs", prefs},
            {"camera", PathOf(rendering)},
            {"timeScale", w.Number(engine_.time().timeScale, "Time", "timeScale")},
            {"masterVolume", w.Number(engine_.masterVolume(), "MasterVolume", "volume")},
            {"mission",
             {{"VanDetection.detected", VanDetection::detected},
              {"PickUpCompleted.PickAll", PickUpCompleted::PickAll},
              {"DropPointVan.vanDrop", DropPointVan::vanDrop},
              {"DropPassanger.flag", DropPassanger::flag},
              {"GUICOntroller.LevelComplete", GUICOntroller::LevelComplete},
              {"GUICOntroller.GameOver", GUICOntroller::GameOver},
              {"GUICOntroller._instance", PathOf(GUICOntroller::_instance)},
              {"AdsController._instance", PathOf(AdsController::_instance.get())},
              {"SoundManager._instance", PathOf(SoundManager::_instance.get())}}},
            {"clipPlays", plays},
            {"urlsOpened", os_->openedAddresses()}};
}
