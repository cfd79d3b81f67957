// The three kinds of ad object the simulated ads SDK serves.
#pragma once

enum class AdFormat { Banner, Interstitial, Rewarded };

const char* AdFormatName(AdFormat format);
