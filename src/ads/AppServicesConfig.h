// Starts the app services SDK: on its first frame it runs the SDK's dependency check and, when
// the dependencies are available, keeps the SDK's default app; otherwise it logs an error naming
// the status. The check's continuation runs on the SDK's worker thread: it writes the log line
// there, and hands the store of `app` to the main thread through the ads SDK's main-thread
// executor, so the component is touched on the main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/sdk/services/AppServicesTypes.h"

class AppServicesConfig : public Component {
public:
    const AppServicesApp* app = nullptr;  // the default app once the check succeeded; nothing reads it

    void OnFirstFrame() override;
};
