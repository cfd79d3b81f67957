// Placed on a screen that wants the native banner: while it is enabled and the device is online,
// the controller shows the native banner (or cross-promotion) in a bottom corner; when it is
// disabled the controller goes back to the banner, whatever the network.
#pragma once

#include "platform/core/Component.h"

template <class T>
class TypeBuilder;

class NativeBanner : public Component {
public:
    bool bottomright = false;  // the bottom-right corner, else the bottom-left one

    static void Describe(TypeBuilder<NativeBanner>& type);

    void OnEnabled() override;
    void OnDisabled() override;
};
