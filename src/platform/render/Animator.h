// Animation state of a character, driven by named boolean parameters (e.g. "walk"). Game code only
// sets and reads them; the renderer plays, looping, the clip of the object's model that a true
// flag names (the first such flag by name), timed in game time from the last change of a flag.
// With no such flag the model stands in its rest pose. Scene data may set the flags a figure starts
// with: "parameters": {"walk": true}; code changes them through SetFlag, which the renderer notices.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

template <class T>
class TypeBuilder;
class Model;

class Animator : public Component {
public:
    std::map<std::string, bool, std::less<>> parameters;

    static void Describe(TypeBuilder<Animator>& type);

    void SetFlag(std::string_view name, bool value);
    bool Flag(std::string_view name) const;

    // Counts the changes of any flag's value: what the renderer chose to play stays good until it moves.
    unsigned flagChanges() const { return flagChanges_; }
    // Game-time seconds since a flag last changed its value (since the start of the run if none has).
    double sinceFlagsChanged() const;
    // The clip of `model` to play: the first true flag by name that names one of its clips, or -1.
    // Looked up again only when a flag or the model changes.
    int ClipFor(const Model& model) const;

private:
    unsigned flagChanges_ = 0;
    double changedAt_ = 0;
    struct ChosenClip {
        const Model* model = nullptr;
        unsigned flagChanges = 0;
        int clip = -1;
    };
    mutable ChosenClip chosen_;
};
