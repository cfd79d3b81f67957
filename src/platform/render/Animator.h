// Animation state of a character, driven by named boolean parameters (e.g. "walk"). The renderer
// reads the parameters to pose the figure; game code only sets and reads them.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

template <class T>
class TypeBuilder;

class Animator : public Component {
public:
    std::map<std::string, bool, std::less<>> parameters;

    static void Describe(TypeBuilder<Animator>& type);

    void SetFlag(std::string_view name, bool value);
    bool Flag(std::string_view name) const;
};
