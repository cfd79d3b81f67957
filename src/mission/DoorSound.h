// The van's sliding side door as the player hears it: on the van beside its AudioSource, it plays
// `door` when the passengers start to board (the van stands in the pick-up zone), again when the
// last one is aboard, and when they start to step out at the drop point. It only watches the
// mission's flags; a change it sees at the level's first frame (a flag left from the level
// before) is no door.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

template <class T>
class TypeBuilder;

class DoorSound : public Component {
public:
    std::shared_ptr<AudioClip> door;

    static void Describe(TypeBuilder<DoorSound>& type);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Play();
    bool boarding_ = false, alighting_ = false;
};
