/*
 * Chooses between two wordings at each enabling, and not again until the next one.
 */
#include "hud/SwitchLabel.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Text.h"
#include "state/Preferences.h"

void SwitchLabel::Describe(TypeBuilder<SwitchLabel>& type) {
    type.Field("key", &SwitchLabel::key)
        .Field("onText", &SwitchLabel::onText)
        .Field("offText", &SwitchLabel::offText)
        .Field("whenAbsent", &SwitchLabel::whenAbsent);
}

void SwitchLabel::OnEnabled() {
    // A stored 0 reads as off, while a missing key takes whenAbsent.
    const bool on = Preferences::HasKey(key) ? Preferences::GetInt(key) != 0 : whenAbsent;
    if (auto* text = FindComponent<Text>()) text->text = on ? onText : offText;
}
