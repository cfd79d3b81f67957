// A retained UI image: the picture it shows and how much of it is filled (0 to 1), as progress
// bars use it.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/ui/Texture.h"

template <class T>
class TypeBuilder;

class Image : public Component {
public:
    std::shared_ptr<Texture> sprite;
    float fillAmount = 1;

    static void Describe(TypeBuilder<Image>& type);
};
