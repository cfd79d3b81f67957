#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace {
const TimeState& State() {
    static const TimeState idle;
    Engine* engine = Engine::Current();
    return engine ? engine->time() : idle;
}
}  // namespace

float Time::timeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) {
    if (Engine* engine = Engine::Current()) engine->SetTimeScale(scale);
}
float Time::deltaTime() { return State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::time() { return State().time; }
double Time::unscaledTime() { return State().unscaledTime; }
int Time::frameCount() { return State().frameCount; }
