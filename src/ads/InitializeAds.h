// Makes sure the ads controller exists as soon as this object is created, so the controller's
// first frame, and with it the SDK start-up, does not wait for the first caller.
#pragma once

#include "platform/core/Component.h"

class InitializeAds : public Component {
public:
    void OnCreate() override;
};
