// Registration of the advertising and cross-promotion components and the UI components they use,
// each under its class name, and the reset of their process-wide statics for tests.
#pragma once

class ComponentRegistry;

void RegisterAdsComponents(ComponentRegistry& registry);
// Every static of the ads classes back to its process-start value. For tests; the game never calls it.
void ResetAdsState();
