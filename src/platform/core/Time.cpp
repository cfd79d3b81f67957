/*
 * Forwards clock reads to the current engine's TimeState and scale changes to the engine. Without
 * an engine, reads see a default state (scale 1, times 0) and SetTimeScale does nothing.
 */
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
float Time::realDeltaTime() { return State().realDeltaTime; }
double Time::time() { return State().time; }
double Time::realTime() { return State().realTime; }
int Time::frameCount() { return State().frameCount; }
