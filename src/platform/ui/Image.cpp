#include "platform/ui/Image.h"

#include "platform/data/ComponentRegistry.h"

void Image::Describe(TypeBuilder<Image>& type) {
    type.Field("sprite", &Image::sprite).Field("fillAmount", &Image::fillAmount);
}
