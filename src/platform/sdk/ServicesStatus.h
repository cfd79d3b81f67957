// Result of the app services SDK's dependency check: available, or why it is not.
#pragma once

enum class ServicesStatus {
    Available,
    Disabled,
    Invalid,
    Missing,
    NoPermission,
    NeedsUpdate,
    Updating,
    OtherProblem,
};

// The status's name as written in logs, e.g. "Missing".
const char* ServicesStatusName(ServicesStatus status);
