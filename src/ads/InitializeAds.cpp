#include "ads/InitializeAds.h"

#include "ads/AdsController.h"

void InitializeAds::Awake() { AdsController::Instance(); }
