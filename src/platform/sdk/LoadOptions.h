// An ad request as passed to Load. The game always sends a default request: no keywords,
// extras or mediation settings, so the simulated SDK needs no fields here.
#pragma once

struct LoadOptions {};
