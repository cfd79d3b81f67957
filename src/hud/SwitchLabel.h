// A label that says how a switch stored in the preferences stands each time it comes on screen:
// "Music: on" or "Music: off" from "MON", on the sound panel. Absent keys read as `whenAbsent`.
#pragma once

#include <string>

#include "platform/core/Component.h"

template <class T>
class TypeBuilder;

class SwitchLabel : public Component {
public:
    std::string key;
    std::string onText = "On", offText = "Off";
    bool whenAbsent = true;

    static void Describe(TypeBuilder<SwitchLabel>& type);

    void OnEnabled() override;
};
