/*
 * Maps each dependency-check status to its log name. The switch has no default, so compilers can
 * warn about an unhandled status; a value outside the enum falls through to "Unknown".
 */
#include "platform/sdk/services/AppServicesTypes.h"

const char* ServicesStatusName(ServicesStatus status) {
    switch (status) {
        case ServicesStatus::Available: return "Available";
        case ServicesStatus::Disabled: return "Disabled";
        case ServicesStatus::Invalid: return "Invalid";
        case ServicesStatus::Missing: return "Missing";
        case ServicesStatus::NoPermission: return "NoPermission";
        case ServicesStatus::NeedsUpdate: return "NeedsUpdate";
        case ServicesStatus::Updating: return "Updating";
        case ServicesStatus::OtherProblem: return "OtherProblem";
    }
    return "Unknown";
}
