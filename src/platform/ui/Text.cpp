#include "platform/ui/Text.h"

#include "platform/data/ComponentRegistry.h"

void Text::Describe(TypeBuilder<Text>& type) { type.Field("text", &Text::text); }
