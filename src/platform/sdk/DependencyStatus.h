// Result of the app services SDK's dependency check: available, or why it is not.
#pragma once

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The status's name as written in logs, e.g. "UnavailableMissing".
const char* DependencyStatusName(DependencyStatus status);
