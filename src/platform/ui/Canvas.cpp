/*
 * Registers the canvas with the UiSystem service while it is enabled; without that service both
 * calls do nothing. Remove must pair with Add, which receives this very object.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/UiSystem.h"

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Field("order", &Canvas::order).Field("safeArea", &Canvas::safeArea)
        .Field("banner", &Canvas::banner).Field("clickSound", &Canvas::clickSound);
}

void Canvas::OnEnabled() {
    if (auto* ui = engine().service<UiSystem>()) ui->Add(*this);
}

void Canvas::OnDisabled() {
    if (auto* ui = engine().service<UiSystem>()) ui->Remove(*this);
}
