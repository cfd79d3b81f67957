#include "platform/ui/Button.h"

#include "platform/data/ComponentRegistry.h"

void Button::Describe(TypeBuilder<Button>& type) {
    type.Field("onClick", &Button::onClick).Field("interactable", &Button::interactable);
}

void Button::Click() {
    if (interactable && activeAndEnabled()) onClick.Invoke();
}
