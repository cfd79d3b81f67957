// A retained UI text label.
#pragma once

#include <string>

#include "platform/core/Component.h"

template <class T>
class TypeBuilder;

class Text : public Component {
public:
    std::string text;

    static void Describe(TypeBuilder<Text>& type);
};
