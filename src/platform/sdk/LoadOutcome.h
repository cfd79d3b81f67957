// What a load request ends with; drawn from AdsSdkSettings or scripted by tests.
#pragma once

enum class LoadOutcome { Fill, NoFill, NetworkError, InvalidRequest, InternalError };
