// The --dump snapshot: what outside checks read of a run. Keys are only ever added, never changed.
#include <cmath>

#include "ads/AdsController.h"
#include "ambience/VehicleLights.h"
#include "app/Game.h"
#include "hud/GUICOntroller.h"
#include "mission/ObjectiveLine.h"
#include "hud/SoundManager.h"
#include "mission/DropPassanger.h"
#include "mission/DropPointVan.h"
#include "mission/PickUpCompleted.h"
#include "mission/VanDetection.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "state/LevelRecord.h"

namespace {
using nlohmann::json;

// Numbers go through here: a number that is not finite stops the snapshot, naming where it was.
class Writer {
public:
    json Number(double value, const std::string& where, const char* field) const {
        // nlohmann::json would write NaN or infinity as null without any error. Throwing here lets
        // the caller report the object and field and write no file at all.
        if (!std::isfinite(value))
            throw NonFiniteValue("'" + where + "' field '" + field + "' is not a finite number");
        return value;
    }
    json Vector(Vec3 v, const std::string& where, const char* field) const {
        // Three plain numbers in braces make a JSON array, [x, y, z], not an object.
        return {Number(v.x, where, field), Number(v.y, where, field), Number(v.z, where, field)};
    }
    json Colour(Color c, const std::string& where, const char* field) const {
        return {Number(c.r, where, field), Number(c.g, where, field), Number(c.b, where, field),
                Number(c.a, where, field)};
    }
};

// Length of the valid UTF-8 sequence at the start of `text`, or 0 when its first byte starts none.
size_t Utf8SequenceLength(std::string_view text) {
    // Where char is signed, bytes from 0x80 up would be negative and fail every range test below,
    // hence the cast. The text must not be empty, as its first byte is read at once.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    // The lead byte gives the length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four. Continuation
    // bytes (0x80 to 0xBF), 0xC0 and 0xC1 (which could only start overlong forms) and 0xF5 upwards
    // start nothing and give 0.
    size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    // A sequence cut short by the end of the text counts as invalid. This test must come before
    // the loop and the checks on byte(1), which read past the first byte.
    if (length == 0 || text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    // No overlong forms, no surrogates, nothing above U+10FFFF.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F) || (lead == 0xF0 && byte(1) < 0x90) ||
        (lead == 0xF4 && byte(1) > 0x8F))
        return 0;
    return length;
}

// Text from outside the data folder (preference keys written by any program) as JSON can hold
// it: each byte that is not part of valid UTF-8 is written as the four characters \xNN.
std::string Utf8Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each pass removes at least one byte, so the loop ends. The bytes 61 FF 62 become the six
    // characters a\xFFb.
    while (!text.empty()) {
        if (size_t length = Utf8SequenceLength(text)) {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
            continue;
        }
        static const char kHex[] = "0123456789ABCDEF";
        const auto b = static_cast<unsigned char>(text.front());
        // The high four bits pick the first digit and the low four the second: 0xE9 gives E, then
        // 9.
        out += {'\\', 'x', kHex[b >> 4], kHex[b & 0xF]};
        // Only the one bad byte goes, and the next is tested afresh: E2 41 gives \xE2 followed by
        // a normal A, so a broken sequence does not swallow the valid text after it.
        text.remove_prefix(1);
    }
    return out;
}

json RectEntry(const std::optional<Rect>& rect, const std::string& where, const char* field, const Writer& w) {
    // A missing rectangle becomes JSON null, so the key is still there for a reader. Otherwise the
    // result is the array [x, y, width, height].
    if (!rect) return nullptr;
    return {w.Number(rect->x, where, field), w.Number(rect->y, where, field), w.Number(rect->width, where, field),
            w.Number(rect->height, where, field)};
}

// One banner slot of the ads controller: whether its view is on screen, its ad position, where
// the view and its background are drawn.
json BannerSlotEntry(const BannerView* view, AdPosition position, const std::optional<Rect>& background,
                     const AdOverlay& overlay, const char* slot, const Writer& w) {
    // A slot without a view and a view for which the overlay has no rectangle come out alike:
    // shown is false and rect is null. The background is passed in separately and can be present
    // in either case.
    const std::optional<Rect> rect = view ? overlay.BannerRect(view->id()) : std::nullopt;
    return {{"shown", rect.has_value()},
            {"position", static_cast<int>(position)},
            {"rect", RectEntry(rect, slot, "rect", w)},
            {"background", RectEntry(background, slot, "background", w)}};
}

json AdsEntry(const AdsSdk& sdk, const AdOverlay& overlay, const Writer& w) {
    // Both slots start as null and stay so while there is no AdsController. The personalised flag
    // comes from the SDK and needs no controller.
    json entry = {{"banner", nullptr}, {"native", nullptr}, {"personalised", sdk.PersonalisedAds()}};
    if (const AdsController* ads = AdsController::_instance.get()) {
        entry["banner"] = BannerSlotEntry(ads->bannerView.get(), ads->_BannerPostions, ads->BannerBackground(), overlay,
                                          "ads.banner", w);
        entry["native"] = BannerSlotEntry(ads->bannerViewNative.get(), ads->_NativeBannerPostions,
                                          ads->NativeBackground(), overlay, "ads.native", w);
    }
    return entry;
}

// Gives the path of the object that holds the component, or null when there is none, so callers
// can pass an instance pointer without testing it first.
json PathOf(const Component* component) {
    return component ? json(component->sceneObject().Path()) : json(nullptr);
}

// Every component gets type and enabled; the casts below are independent tests that each add the
// fields of one kind. The path serves only to name the object if a number is not finite.
json ComponentEntry(const Component& component, const std::string& path, const Writer& w) {
    json entry = {{"type", std::string(component.typeName())}, {"enabled", component.enabled()}};
    if (auto* button = dynamic_cast<const Button*>(&component)) entry["interactable"] = button->interactable;
    if (auto* image = dynamic_cast<const Image*>(&component))
        entry["sprite"] = image->sprite ? json(image->sprite->path) : json(nullptr);
    if (auto* renderer = dynamic_cast<const MeshDrawer*>(&component)) {
        const Material* material = renderer->drawnMaterial();
        // A drawer without a material is reported as white, so the color key is present for every
        // MeshDrawer.
        entry["color"] = w.Colour(material ? material->color : Color::White(), path, "color");
    }
    if (auto* lamps = dynamic_cast<const VehicleLights*>(&component))
        entry["lights"] = {{"head", lamps->headOn()}, {"tail", lamps->tailOn()}, {"brake", lamps->brakeOn()},
                           {"reverse", lamps->reverseOn()}};
    if (auto* light = dynamic_cast<const Light*>(&component)) {
        entry["lightType"] = light->kind() == Light::Kind::Point ? "point" : "directional";
        entry["intensity"] = w.Number(light->intensity, path, "intensity");
    }
    return entry;
}
// The level being played as the player sees it: the objective line and its distance, the level's
// time so far (or its result's), and once the van has stopped in the drop zone the stars and best.
json LevelSnapshot(const Writer& w) {
    json level = {{"time", w.Number(LevelRecord::Elapsed(), "LevelRecord", "time")}};
    // Both branches set the same two keys, so objective and distance exist even without an
    // objective line. A line that has no distance also gives null.
    if (const ObjectiveLine* line = ObjectiveLine::_instance) {
        level["objective"] = line->text();
        level["distance"] = line->distance() ? json(w.Number(*line->distance(), "ObjectiveLine", "distance")) : json(nullptr);
    } else {
        level["objective"] = nullptr;
        level["distance"] = nullptr;
    }
    if (const auto& r = LevelRecord::result)
        level["result"] = {{"level", r->level}, {"timeMs", r->timeMs}, {"stars", r->stars},
                           {"bestMs", r->bestMs}, {"bestStars", r->bestStars}, {"newBest", r->newBest}};
    else
        level["result"] = nullptr;
    return level;
}
}  // namespace

// One walk over both scenes collects the object entries and finds the rendering camera; the
// remaining state is added at the end. A number that is not finite throws NonFiniteValue out of
// here, so the caller gets a whole snapshot or none.
json Game::Snapshot() {
    const Writer w;
    // Made an array explicitly, because a default json value is null and would be written that way
    // if there were no objects.
    json objects = json::array();
    const Camera* rendering = nullptr;
    auto add = [&](SceneObject& o) {
        const std::string path = o.Path();
        Vec3 e = o.transform().eulerAngles() + Vec3{0, 0, 0};  // no negative zeros in the dump
        json components = json::array();
        bool uiElement = false;
        for (const auto& c : o.components()) {
            uiElement = uiElement || dynamic_cast<const UiElement*>(c.get());
            components.push_back(ComponentEntry(*c, path, w));
            auto* camera = dynamic_cast<const Camera*>(c.get());
            // The enabled camera with the greatest depth in an active object wins. The strict
            // comparison keeps the earlier one on a tie: depths 0, 1, 1 choose the second camera.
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
        // back() is the entry pushed just above, so this must stay after the push. Objects without
        // a UiElement have no rect key at all.
        if (uiElement) objects.back()["rect"] = RectEntry(ui_.RectOf(o), path, "rect", w);
    };
    // The active scene goes first, so on equal depth its camera is chosen over one in the
    // persistent scene.
    engine_.activeScene().ForEachObject(add);
    engine_.persistentScene().ForEachObject(add);
    json prefs = json::object();
    // dump() throws on a string that is not valid UTF-8, so one stray key would otherwise cost the
    // whole snapshot.
    for (auto& [key, value] : prefs_->All()) prefs[Utf8Escaped(key)] = value;
    json plays = json::object();
    for (auto& [clip, count] : audio_->playCounts()) plays[clip] = count;
    // nlohmann::json sorts object keys by name, so the order of this list does not show in the
    // written file.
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
            {"level", LevelSnapshot(w)},
            {"clipPlays", plays},
            {"ads", AdsEntry(*ads_, *adOverlay_, w)},
            {"urlsOpened", os_->openedAddresses()}};
}
