/*
 * Passes a button's address on to the operating system, and does nothing when that service is
 * absent.
 */
#include "flow/MoreGamesLink.h"

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/os/OsServices.h"

void MoreGamesLink::Describe(TypeBuilder<MoreGamesLink>& type) { type.Operation("OpenLink", &MoreGamesLink::OpenLink); }

void MoreGamesLink::OpenLink(std::string address) {
    if (auto* os = engine().service<OsServices>()) os->OpenUrl(address);
}
