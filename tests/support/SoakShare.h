// The share of their full length that the long soaks run: SR_SOAK_SHARE, above 0 and at most 1
// (default 1). The arm64 suite sets a fifth, as emulation runs about ten times slower; natively
// they run in full.
#pragma once

#include <cstdlib>

inline double SoakShare() {
    const char* text = std::getenv("SR_SOAK_SHARE");
    const double share = text ? std::atof(text) : 1.0;
    return share > 0 && share <= 1 ? share : 1.0;
}
