/*
 * Detects changes in two mission flags by comparing them each frame with remembered copies.
 */
#include "mission/DoorSound.h"

#include "mission/DropPointVan.h"
#include "mission/PickUpCompleted.h"
#include "mission/VanDetection.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/ComponentRegistry.h"

void DoorSound::Describe(TypeBuilder<DoorSound>& type) { type.Field("door", &DoorSound::door); }

void DoorSound::OnFirstFrame() {
    boarding_ = VanDetection::detected;
    alighting_ = DropPointVan::vanDrop;
}

void DoorSound::OnFrame() {
    if (VanDetection::detected != boarding_) {
        boarding_ = VanDetection::detected;
        // If boarding ends without PickAll, the change is stored but makes no sound.
        if (boarding_ || PickUpCompleted::PickAll) Play();  // opened for boarding, shut once all are in
    }
    if (DropPointVan::vanDrop != alighting_) {
        // A fall of vanDrop, as when DropPointVan clears it, is stored silently.
        alighting_ = DropPointVan::vanDrop;
        if (alighting_) Play();
    }
}

void DoorSound::Play() {
    if (auto* source = FindComponent<AudioSource>(); source && door) source->PlayOnce(door);
}
