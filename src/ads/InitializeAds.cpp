/*
 * Asking for the instance is the whole job; the result is discarded.
 */
#include "ads/InitializeAds.h"

#include "ads/AdsController.h"

void InitializeAds::OnCreate() { AdsController::Instance(); }
